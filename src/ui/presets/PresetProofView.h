#pragma once

// The preview area of the preset form: the rendered proof, else the shape
// of the laid-out page, else the warning that the preset misses the roll.

#include <QWidget>

class PresetEditorState;

class PresetProofView : public QWidget {
    Q_OBJECT
public:
    explicit PresetProofView(PresetEditorState& state, QWidget* parent = nullptr);

    // "Bu preset takılı <roll> mm ruloya uymuyor."
    static QString rollWarning(double roll);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    PresetEditorState& m_state;
};
