#pragma once

#include <QDialog>
#include <functional>

class QLabel;

namespace velda {

// The start-up screen. With `comienzo` true it runs the start-up sequence on
// activation, showing one progress text per step, and closes itself one second
// after it succeeds; keys and clicks are ignored meanwhile. With `comienzo`
// false it is the About box, closed by any key or a click.
class FrmAcercaDe : public QDialog {
    Q_OBJECT
public:
    // Returns false when start-up failed (its message is already shown).
    using Secuencia = std::function<bool(FrmAcercaDe& pantalla)>;

    explicit FrmAcercaDe(bool comienzo, QWidget* parent = nullptr);

    bool comienzo() const { return comienzo_; }
    void setSecuencia(Secuencia s) { secuencia_ = std::move(s); }
    // Shows a progress text and lets it paint before the next step runs.
    void setProgreso(const QString& texto);
    QString progreso() const;
    QString release() const;

    static QString kRelease() { return QStringLiteral("Release 2"); }

signals:
    void progresoCambiado(const QString& texto);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ejecuto();
    void cierroAcercaDe();

    bool comienzo_;
    bool iniciado_ = false;
    Secuencia secuencia_;
    QLabel* lblProgreso_ = nullptr;
    QLabel* lblRelease_ = nullptr;
};

} // namespace velda
