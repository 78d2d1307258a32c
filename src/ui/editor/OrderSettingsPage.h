#pragma once

// The editing face of the order editor: the preset library at the left;
// the order's details, price, template switch, comment, phone, delivery and
// photos at the right. Every control writes straight into the draft.

#include <QDateTime>
#include <QWidget>

class AppState;
class OrderDraft;
class OrderPriceRows;
class PhotoListSection;
class PresetListModel;
class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QListView;
class ReadField;

class OrderSettingsPage : public QWidget {
    Q_OBJECT

public:
    OrderSettingsPage(AppState& state, OrderDraft& draft, QWidget* parent = nullptr);

    QListView* presetList() const { return m_presets; }
    PresetListModel* presetModel() const { return m_presetModel; }
    QLineEdit* customerField() const { return m_customer; }
    QLineEdit* companyField() const { return m_company; }
    QLineEdit* commentField() const { return m_comment; }
    QLineEdit* phoneField() const { return m_phone; }
    QCheckBox* templateBox() const { return m_template; }
    QCheckBox* deliveryBox() const { return m_delivery; }
    QDateTimeEdit* deliveryEdit() const { return m_deliveryEdit; }
    OrderPriceRows* prices() const { return m_prices; }
    PhotoListSection* photos() const { return m_photos; }
    QLabel* tariffLabel() const { return m_tariff; }

    // One hour from now, as the delivery checkbox proposes it.
    static QDateTime proposedDelivery(const QDateTime& now) { return now.addSecs(3600); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void centreOnPreset();

    AppState& m_state;
    OrderDraft& m_draft;
    QListView* m_presets;
    PresetListModel* m_presetModel;
    ReadField* m_id;
    ReadField* m_presetName;
    QLabel* m_paper;
    QLabel* m_quality;
    QLineEdit* m_customer;
    QLineEdit* m_company;
    QLineEdit* m_comment;
    QLineEdit* m_phone;
    QCheckBox* m_template;
    QLabel* m_templateNote;
    QCheckBox* m_delivery;
    QDateTimeEdit* m_deliveryEdit;
    QLabel* m_noDelivery;
    QLabel* m_tariff;
    OrderPriceRows* m_prices;
    PhotoListSection* m_photos;
};
