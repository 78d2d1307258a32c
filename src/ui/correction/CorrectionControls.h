/*
 * Declares CorrectionControls, which is a QObject, not a widget. It builds three Sections as
 * children of the given parent and keeps pointers to their inner controls. The accessors hand
 * those controls out so other code can place the Sections or reach single buttons, sliders and
 * boxes. All values live behind the two Bindings and the preset callback. The widget pointers stay
 * null until the constructor's builders have run.
 */
#pragma once

// The three control groups of the correction window: trimming, manual
// correction, and colour steps with the automatic correction and the copies.
// They edit the window's working correction and copies through bindings
// and show them again on refresh() without writing anything back.

#include "model/Adjustments.h"
#include "model/Preset.h"
#include "ui/controls/Binding.h"

#include <QList>
#include <QObject>
#include <functional>

class CopiesControl;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class Section;
class SliderRow;
class YMCDBox;

class CorrectionControls : public QObject {
    Q_OBJECT
public:
    // preset is a callback that refresh() calls each time, not a stored Preset.
    CorrectionControls(Binding<Adjustments> a, Binding<qint64> copies, std::function<Preset()> preset,
                       QWidget* parent);

    void refresh();

    Section* trimming() const { return m_trimming; }
    Section* manual() const { return m_manual; }
    Section* automatic() const { return m_automatic; }

    QPushButton* fitButton() const { return m_fit; }
    QPushButton* cropButton() const { return m_crop; }
    QPushButton* templateButton() const { return m_template; }
    QWidget* nudgePad() const { return m_pad; }
    QLabel* rotationLine() const { return m_rotationLine; }
    QLabel* modeNote() const { return m_note; }
    QCheckBox* autoBox() const { return m_auto; }
    QComboBox* modeChoice() const { return m_mode; }
    QList<QRadioButton*> toneButtons() const { return m_tones; }
    QPushButton* resetButton() const { return m_reset; }
    // By title: "İnce açı", "Sharpness", …, "Smooth Skin".
    SliderRow* slider(const QString& title) const;
    CopiesControl* copiesControl() const { return m_copies; }
    QList<YMCDBox*> boxes() const { return m_boxes; }

private:
    // Applies change to a copy of the bound Adjustments and sets the result back once.
    void edit(const std::function<void(Adjustments&)>& change);
    SliderRow* addSlider(QWidget* parent, const QString& title, double lower, double upper, double step,
                         std::function<QString(double)> format, std::function<double(const Adjustments&)> read,
                         std::function<void(Adjustments&, double)> write, int labelWidth = 120);
    QWidget* buildTrimming(QWidget* parent);
    QWidget* buildManual(QWidget* parent);
    QWidget* buildAutomatic(QWidget* parent);

    Binding<Adjustments> m_a;
    Binding<qint64> m_copiesValue;
    std::function<Preset()> m_preset;

    Section* m_trimming;
    Section* m_manual;
    Section* m_automatic;
    QPushButton* m_fit = nullptr;
    QPushButton* m_crop = nullptr;
    QPushButton* m_template = nullptr;
    QWidget* m_pad = nullptr;
    QLabel* m_rotationLine = nullptr;
    QLabel* m_note = nullptr;
    QCheckBox* m_auto = nullptr;
    QComboBox* m_mode = nullptr;
    QList<QRadioButton*> m_tones;
    QPushButton* m_reset = nullptr;
    // Every row made by addSlider, in creation order. refresh() updates all of them and slider()
    // searches them.
    QList<SliderRow*> m_sliders;
    QList<YMCDBox*> m_boxes;
    CopiesControl* m_copies = nullptr;
};
