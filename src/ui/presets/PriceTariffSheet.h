#pragma once

// The price tariff sheet of one preset: its bulk tiers and package prices
// on a copy of its own. "Tamam" hands the copy back only when the tariff
// passes validation; "Close" drops it. Window-modal over the preset editor.

#include "model/Preset.h"

#include <QDialog>

#include <functional>

class AppState;
class NumberField;
class QLabel;
class QVBoxLayout;

class PriceTariffSheet : public QDialog {
    Q_OBJECT
public:
    PriceTariffSheet(AppState& state, const Preset& preset, std::function<void(const Preset&)> done,
                     QWidget* parent = nullptr);

    const Preset& preset() const { return m_preset; }
    QString message() const;

    void addTier();
    void addPackage();
    void confirm(); // "Tamam"

private:
    void rebuild();
    void setMessage(const QString& text);
    QWidget* tierRow(const PriceTier& tier);
    QWidget* packageRow(const PackagePrice& package);
    QWidget* row(NumberField* count, const QString& arrow, NumberField* amount, std::function<void()> remove);

    AppState& m_state;
    Preset m_preset;
    std::function<void(const Preset&)> m_done;
    QVBoxLayout* m_tiers = nullptr;
    QVBoxLayout* m_packages = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_message = nullptr;
};
