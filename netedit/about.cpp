/*
 * Builds the About box from its form and writes the editor's title and version into its text
 * browser as HTML, with links opening outside the program.
 */
#include "about.h"

#include "editorversion.h"
#include "ui_about.h"

About::About(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_About)
{
    ui->setupUi(this);
    ui->textBrowser->setOpenLinks(true);
    ui->textBrowser->setOpenExternalLinks(true);
    ui->textBrowser->setHtml(QStringLiteral("<h2>Long Range Radio Network Editor</h2>"
                                            "<table><tr><td>Version:</td><td>%1</td></tr></table>")
                                 .arg(QLatin1String(EditorVersion::text)));
}

About::~About()
{
    delete ui;
}
