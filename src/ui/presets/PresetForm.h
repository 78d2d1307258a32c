#pragma once

// The four boxes that edit the preset editor's draft: print settings,
// borders, the initial correction and the print preview. Every control
// writes one field of the draft; outside changes of the draft are shown
// without being written back.

#include "model/Preset.h"

#include <QWidget>

#include <functional>
#include <vector>

class NumberField;
class PresetEditorState;
class QPushButton;

class PresetForm : public QWidget {
    Q_OBJECT
public:
    explicit PresetForm(PresetEditorState& state, QWidget* parent = nullptr);

    QPushButton* tariffButton() const { return m_tariff; }

Q_SIGNALS:
    // The operator asked for the tariff sheet.
    void tariffRequested();

private:
    QWidget* printSettings();
    QWidget* borders();
    QWidget* initialCorrection();
    QWidget* preview();
    void refresh();
    void watch(NumberField* field);
    // A number field on one decimal field of the draft, watched.
    NumberField* numberField(double Preset::*field, int width);

    PresetEditorState& m_state;
    QPushButton* m_tariff = nullptr;
    std::vector<std::function<void()>> m_refreshers;
};
