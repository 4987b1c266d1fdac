#pragma once

#include "pagecontext.h"
#include "powerconsumptioninfo.h"

#include <QCoreApplication>

#include <array>

class NCB;
class QDateTime;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class Ui_MainWindow;
namespace PowerFigures {
struct Figures;
}

// The power-consumption page of the main window: the record of the group selected on the site
// map, or the sum of its unit's records, their download, the group's lamp power and the start
// of a new period. The link, the selection and the settings come from its context.
class PowerPage
{
    Q_DECLARE_TR_FUNCTIONS(PowerPage)

public:
    // The page's widgets are those of the window's form.
    PowerPage(PageContext context, const Ui_MainWindow& form);

    // Shows the page's unit, its records downloaded first when they are not valid.
    void update();
    void clear();
    void download(NCB& ncb);
    // Empties set and fills it with the records of every group shown on the site map, of every
    // unit whose records are valid afterwards; force downloads them all afresh.
    void download(PowerConsumptionInfoSet& set, bool force);
    // Asks, then clears the period counters of every unit; boxes are parented to parent.
    void deletePeriod(QWidget* parent);

    // The page's buttons; each ends its press itself (PressedButton).
    void setPower();
    void query();
    // The table button's download into records, for the table that the window opens on them.
    void downloadForTable(PowerConsumptionInfoSet& records);

private:
    // The unit of the selected group, else the current unit.
    NCB& shownNCB() const;
    // The page from the records as they stand, without asking the driver again.
    void redraw();
    void show(const NCB& ncb);
    void showRecord(const PowerConsumptionInfo& record);
    // A unit's records have no brightness of their own: that field stays hidden and empty.
    void showUnit(const PowerConsumptionInfoSet& records);
    // Every figure but the brightness, which only a group's record has.
    void showFigures(const PowerFigures::Figures& figures);
    // Starts a new period on ncb; true when the unit accepted it. The caller stores the result.
    bool clearPeriodOf(NCB& ncb, const QDateTime& now, QWidget* parent);
    std::array<QLineEdit*, 9> figureFields() const;

    const PageContext context;
    // The fields in the order of the form, pc_A to pc_I; only the wattage is editable.
    QLineEdit* const wattField;
    QLineEdit* const dimmedWattField;
    QLineEdit* const brightnessField;
    QLineEdit* const totalFullField;
    QLineEdit* const totalDimmedField;
    QLineEdit* const totalSavingField;
    QLineEdit* const periodFullField;
    QLineEdit* const periodDimmedField;
    QLineEdit* const periodSavingField;
    QLabel* const sinceLabel;
    QPushButton* const setPowerButton;
    QPushButton* const tableButton;
};
