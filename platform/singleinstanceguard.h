#pragma once

#include <QString>

#include <memory>

class QLockFile;

// Claims a name for the current login (a lock file in the user's runtime directory) and
// holds it until destroyed. A claim left behind by a process that has died is taken over.
class SingleInstanceGuard
{
public:
    explicit SingleInstanceGuard(const QString& name);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // False only when a running process holds the name already.
    bool isFirst() const { return first; }

    static QString lockFilePath(const QString& name);

private:
    std::unique_ptr<QLockFile> lock;
    bool first;
};
