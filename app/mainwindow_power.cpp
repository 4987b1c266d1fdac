// The power-consumption page's operations and buttons, run by its page (powerpage.cpp), and
// the table of the records.
#include "mainwindow.h"
#include "powerconsumptiondialog.h"
#include "powerpage.h"

void MainWindow::updatePowerConsumption()
{
    powerPage->update();
}

void MainWindow::clearPowerConsumption()
{
    powerPage->clear();
}

void MainWindow::downloadPowerConsumption(NCB& ncb)
{
    powerPage->download(ncb);
}

void MainWindow::downloadPowerConsumption(PowerConsumptionInfoSet& set, bool force)
{
    powerPage->download(set, force);
}

void MainWindow::deletePowerConsumption(QWidget* parent)
{
    powerPage->deletePeriod(parent);
}

void MainWindow::on_setPowerButton_pressed()
{
    powerPage->setPower();
}

void MainWindow::on_pc_query_button_clicked()
{
    powerPage->query();
}

// The table's buttons ask the window again, so the window opens it.
void MainWindow::on_pc_table_button_pressed()
{
    PowerConsumptionInfoSet records;
    powerPage->downloadForTable(records);
    PowerConsumptionDialog dialog(this, records, settings);
    dialog.setModal(true);
    dialog.exec();
}
