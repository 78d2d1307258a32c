#pragma once

// The settings window ("Basic Settings"): three pages editing a working copy
// of the settings, taken once when the window is first shown and again after
// an import. Save merges into the live settings the fields the operator
// touched here, with the values shown.

#include "app/SettingsEdits.h"
#include "model/AppSettings.h"
#include "printer/PrinterInfo.h"

#include <QList>
#include <QWidget>

class AppState;
class ElidedLabel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;

class BasicSettingsView : public QWidget {
    Q_OBJECT
public:
    explicit BasicSettingsView(AppState& state, QWidget* parent = nullptr);

    int tab() const { return m_tab; }
    void setTab(int tab);
    const AppSettings& workingCopy() const { return m_st; }
    QString message() const;

    void save();
    void exportAll();
    void importAll();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* printPage();
    QWidget* appPage();
    QWidget* aboutPage();
    void load(const AppSettings& settings);
    void syncControls();
    void rebuildQueues();
    void showPrinterLine();
    void setMessage(const QString& text);
    void chooseUserApp();
    // The operator's value for a field of the copy; Save writes it.
    template <typename V>
    void edit(V AppSettings::*field, SettingsEdits::Field which, const V& value);

    AppState& m_s;
    AppSettings m_st; // the working copy
    SettingsEdits::Fields m_touched;
    bool m_taken = false;
    int m_tab = 0;
    QList<PrinterInfo> m_listed; // the queues the queue choice was built from

    QList<QPushButton*> m_tabs;
    QScrollArea* m_scroll = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_msg = nullptr;

    QCheckBox* m_pdfMode = nullptr;
    ElidedLabel* m_pdfFolder = nullptr;
    QComboBox* m_grid = nullptr;
    QCheckBox* m_iccProof = nullptr;
    QCheckBox* m_sortByName = nullptr;
    QComboBox* m_queue = nullptr;
    QLabel* m_printerLine = nullptr;
    QLineEdit* m_shopName = nullptr;
    QLineEdit* m_shopPhone = nullptr;
    QCheckBox* m_pricing = nullptr;
    QWidget* m_currencyRow = nullptr;
    QLineEdit* m_currency = nullptr;
    QLabel* m_userApp = nullptr;
    QLabel* m_updateStatus = nullptr;
};
