#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

// The strip under the grid that shows the filter builder's condition: its
// caption, the box that switches it on and off, "Customize..." and the close
// picture.
class FilterBuilderStrip : public QWidget {
    Q_OBJECT
public:
    explicit FilterBuilderStrip(QWidget *parent);

    // Shows the strip ticked with the caption.
    void ShowCriterion(const QString &caption);
    // Hides it unticked and empty.
    void Clear();
    bool Enabled() const;
    // Ticks or unticks the box without reporting it.
    void SetTicked(bool ticked);
    void Retranslate();

protected:
    void changeEvent(QEvent *event) override;

signals:
    void EnabledChanged(bool enabled);
    void CustomizeClicked();
    void CloseClicked();

private:
    QToolButton *imgbtnFilterBuilderClose;
    QLabel *labFilterBuilderText;
    QCheckBox *chkFilterBuilderEnabled;
    QPushButton *btnFilterBuilderCustomize;
};
