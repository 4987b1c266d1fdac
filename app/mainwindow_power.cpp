// The power-consumption page's operations and buttons, run by its page (powerpage.cpp).
#include "mainwindow.h"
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

void MainWindow::on_pc_table_button_pressed()
{
    powerPage->openTable();
}
