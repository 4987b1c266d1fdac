// The window's entries to the live control page (LivePage): the page refresh and the form's
// signals.
#include "mainwindow.h"

#include "livepage.h"

void MainWindow::updateLive()
{
    livePage->refresh();
}

void MainWindow::clearLive()
{
    livePage->clear();
}

bool MainWindow::validLiveIP() const
{
    return livePage->validAddress();
}

void MainWindow::on_liveSlider_actionTriggered(int action)
{
    livePage->onSliderAction(action);
}

void MainWindow::on_liveSlider_valueChanged(int value)
{
    livePage->onSliderValueChanged(value);
}

void MainWindow::on_liveSlider_sliderReleased()
{
    livePage->sendBrightness();
}

void MainWindow::on_liveIPCheckBox_clicked(bool checked)
{
    livePage->onOwnAddressClicked(checked);
}

// The box's clicks decide; a change of its state by the program needs nothing more.
void MainWindow::on_liveIPCheckBox_stateChanged(int)
{
}

void MainWindow::on_liveIP3_editingFinished()
{
    livePage->storeThirdByte();
}

void MainWindow::on_liveIP4_editingFinished()
{
    livePage->storeFourthByte();
}
