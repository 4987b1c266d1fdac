/*
 * Sets the file-size limit first, then runs the simulator on Qt's event loop.
 */
#include "filesizelimit.h"
#include "simulator.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    FileSizeLimit::failWritesPastIt();
    QCoreApplication app(argc, argv);
    Simulator simulator;
    simulator.start();
    return app.exec();
}
