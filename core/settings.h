#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QFont>

#include <functional>
#include <list>
#include <set>
#include <stdexcept>
#include <string>

class QJsonArray;
class QJsonObject;
class QJsonValue;
struct NCB_Info;

// A shift in site-map coordinates.
struct Offset
{
    double dx = 0;
    double dy = 0;
};

// Everything the main program keeps between runs apart from the controller records.
class Settings
{
    Q_DECLARE_TR_FUNCTIONS(Settings)

public:
    // Selects a section file for loading and saving.
    enum class settings_t { all = 0, gen = 1, gui = 2, ncb = 3 };

    // A point of the site map, in scene coordinates.
    struct Coord2
    {
        double x = 0;
        double y = 0;

        void move(const Offset& o);
        double distance(const Coord2& other) const;
    };

    // The outline of one lamp group on the site picture and the position of its name label.
    struct Area
    {
        Coord2 labelOffset;
        std::list<Coord2> knees;

        Coord2& getKnee(unsigned n);
        // Inserts c after corner pos, so that it becomes corner pos + 1.
        void addKnee(const Coord2& c, unsigned pos);
        void move(const Offset& o);
    };

    // The operator's answers to the first start's questions.
    struct FirstStartAnswers
    {
        int usecase = 1;
        int language = 0;
        int backend = 0;
    };
    // Asks the operator; false when the first start was cancelled.
    using FirstStartDialog = std::function<bool(FirstStartAnswers&)>;

    // The driver text of a settings object that never read one; it is never started.
    static constexpr const char* defaultDriver = "Velto-MOC";

    Settings();
    ~Settings();

    // The shell sets the dialog once at start-up; without one a first start counts as cancelled.
    static void setFirstStartDialog(FirstStartDialog dialog);

    // Reads from the data directory. Without the marker "all.cnf" loading everything runs the
    // first start; a single section is then read from the data directory as it is.
    void load(settings_t which);
    void load_direct(const std::string& dir, settings_t which);
    // Writes into dir, each file atomically; all writes the marker last. Refuses a section
    // whose file holds settings that the last read did not take in, and any section while a
    // first start is unfinished.
    void save(settings_t which) const;
    // Removes the temporary files that saves killed before their end left in the data
    // directory. Only for the one process that writes there: the program holding its guard.
    static void removeSaveLeftovers();
    // False while driver names no program that was read or chosen.
    bool hasDriver() const;
    // True while the controller records in memory are those of "ncb.cnf" in the data directory,
    // which is where saves go, as the file is now: read from it or written to it, and not
    // changed since.
    bool recordsAreCurrent() const;

    std::string driver;
    QFont monitorFont;
    QFont headFont;
    QFont dataFont;
    QFont labelFont;
    QColor labelColor;
    std::string picture;
    std::string language;
    std::string winGeometry;
    std::string winState;
    std::string splitterState;
    std::string sceGeometry;
    std::string monGeometry;
    std::string pctGeometry;
    bool monitorOpen;
    std::string dir;

private:
    static const char* fileName(settings_t which);
    static QString sectionPath(const std::string& sectionDir, settings_t which);
    static QString dataDirectory();
    void firstStart(const QString& dataDir);
    static QJsonObject readSection(const QString& path);
    void readGen(const QJsonObject& top);
    void readGui(const QJsonObject& top);
    void readNcbs(const QJsonObject& top, const QString& path);
    static void readRecord(const QJsonObject& record, const QString& path);
    static void readArea(NCB_Info& info, const QJsonObject& area, const QString& path);
    static QJsonArray listOf(const QJsonObject& object, const char* key, const QString& path);
    static Coord2 coordOf(const QJsonValue& pointValue, int group, const QString& path);
    static std::runtime_error malformed(const QString& path, const QString& reason);
    QJsonObject genObject() const;
    QJsonObject guiObject() const;
    void markUnread(const std::string& sectionDir, settings_t which);
    void writeSection(settings_t which, const QJsonObject& top) const;
    void writeSection(settings_t which, const QByteArray& text) const;
    static QString unreadMessage(settings_t which, const QString& path);

    // What tells one state of a file from another without reading it.
    struct FileStamp
    {
        QString path;
        qint64 size = -1;
        qint64 modifiedMs = -1;
        bool operator==(const FileStamp& other) const;
    };
    static FileStamp stampOf(const QString& path);

    // Sections whose file in dir holds settings that the last read did not take in:
    // saving one of them would replace the file with values it never held.
    std::set<settings_t> unreadSections;
    // Set while a first start has not got as far as its own save: the next start runs it
    // again and replaces whatever a save would write now.
    bool firstStartUnfinished = false;
    // The controller file as the records in memory were last read from it or written to it.
    mutable FileStamp recordsStamp;
};
