/*
 * Declares the command bar's View, the state the editor hands it on each refresh, along with the
 * accessors the editor uses to connect to its buttons and the perPageChosen signal for the
 * page-size combo.
 */
#pragma once

// The command bar at the foot of the order editor. It only shows what the
// editor tells it and reports the operator's clicks; the editor acts.

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

class EditorBottomBar : public QWidget {
    Q_OBJECT

public:
    explicit EditorBottomBar(QWidget* parent = nullptr);

    // verify switches between the verify controls and the settings-side controls; editable gates
    // saving, registering and the colour row; page is zero-based and compared against pageCount;
    // perPage selects the combo entry only when it matches one.
    struct View {
        bool verify = false;
        bool editable = true;
        bool hasPhotos = false;
        qint64 page = 0;
        qint64 pageCount = 1;
        qint64 perPage = 4;
    };
    void setView(const View& view);
    // What the editor is busy with ("Fotoğraflar ekleniyor… 12 / 40"); hidden when empty.
    void setProgress(const QString& text);

    QPushButton* closeButton() const { return m_close; }
    QPushButton* helpButton() const { return m_help; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* settingsButton() const { return m_settings; }
    QPushButton* registerButton() const { return m_register; }
    QComboBox* perPageChoice() const { return m_perPage; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    QLabel* hint() const { return m_hint; }
    QLabel* progress() const { return m_progress; }
    QPushButton* verifyButton() const { return m_verify; }
    QWidget* secondRow() const { return m_row2; }
    QPushButton* autoOnButton() const { return m_autoOn; }
    QPushButton* autoOffButton() const { return m_autoOff; }
    QPushButton* applyAllButton() const { return m_applyAll; }

Q_SIGNALS:
    // Emitted only when the operator picks an entry, carrying that entry's count.
    void perPageChosen(qint64 perPage);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPushButton* m_close;
    QPushButton* m_help;
    QPushButton* m_save;
    QPushButton* m_settings;
    QPushButton* m_register;
    QLabel* m_view;
    QComboBox* m_perPage;
    QPushButton* m_previous;
    QPushButton* m_next;
    QLabel* m_hint;
    QLabel* m_progress;
    QPushButton* m_verify;
    QWidget* m_row2;
    QPushButton* m_autoOn;
    QPushButton* m_autoOff;
    QPushButton* m_applyAll;
};
