#pragma once

#include <QString>

class QWidget;

// Turns the driver's numeric error codes into user texts and shows such texts.
class Error
{
public:
    Error() = delete;

    // The text of the code's absolute value; a non-empty detail follows on its own line.
    static QString text(int code, QString detail);

    // A modal critical box titled "Information" with the single button Ok. Defined in
    // errorbox.cpp, which the widget library builds: text() is used where no widgets are.
    static void showError(QWidget* parent, QString text);

private:
    static QString textOfMagnitude(unsigned magnitude);
};
