#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QResizeEvent;
class QTimer;
class Scenario;
class ScenarioScene;
class Settings;
class Ui_SceneryEditor;

// The modal editor of one scenario: its weekdays in a column of check boxes and its switch
// points on the graph. Edits the scenario in place, whatever the dialog's result; the caller
// decides whether the change counts. Its texts are translated in the context "SceneryEditor".
class SceneryEditor : public QDialog
{
    Q_OBJECT

public:
    // The scenario must outlive the dialog; the settings keep the dialog's geometry.
    SceneryEditor(QWidget* parent, Scenario* scenario, Settings* settings);
    ~SceneryEditor() override;

    // "<group>: <date>" for a date scenario, else "<group>: <weekdays>", e.g. "G 5.3: Work days".
    static QString getSceneryName(const Scenario* s);
    // Day index 0 is Monday; an index outside 0..6 gives an empty text.
    static QString getDayName(int i);
    // Month index 0 is January; an index outside 0..11 gives an empty text.
    static QString getMonthName(int i);

    // Reaction to a click on a day box, after the click has toggled it.
    void on_day_clicked(QCheckBox* box, unsigned char mask);
    void setInfo(QString text);
    // Stores the dialog's geometry in the settings.
    void save();

    void accept() override;
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void on_cancelButton_pressed();
    void on_okButton_pressed();
    void on_masterCb_pressed();
    void on_masterCb_released();
    void on_workDayCb_pressed();
    void on_workDayCb_released();
    void on_weekendCb_pressed();
    void on_weekendCb_released();
    void on_updateState();

private:
    // A group box pressed while not fully checked sets its days (and ends a date), else clears them.
    void toggleDays(QCheckBox* box, unsigned char mask);
    void restartRefresh();
    static void showMaskState(QCheckBox* box, unsigned days, unsigned mask);

    static QString dateName(unsigned dom, unsigned month);
    static QString weekdaysName(unsigned days);
    static QString dayRunsName(unsigned days);

    Ui_SceneryEditor* ui;
    Scenario* scenario;
    QCheckBox* dayBoxes[7];
    QTimer* refreshTimer;
    ScenarioScene* scene;
    Settings* settings;
};
