#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <functional>

namespace velda {

// The closing banner: shown while the connections are closed and the files compacted.
class FrmCerrando : public QDialog {
    Q_OBJECT
public:
    // `trabajo` runs once the banner is painted; the banner hides when it returns.
    explicit FrmCerrando(std::function<void()> trabajo, QWidget* parent = nullptr);

    static QString kRespaldo() { return QStringLiteral("Recuerde realizar diariamente un respaldo de la información."); }
    static QString kEspere() { return QStringLiteral("Espere mientras se cierra el sistema..."); }

public slots:
    void reject() override {} // the shutdown is not cancelled

protected:
    void showEvent(QShowEvent* e) override;

private:
    void empiezo(); // the work, once the desktop shows the banner
    std::function<void()> trabajo_;
    bool iniciado_ = false;
    QElapsedTimer espera_;
};

} // namespace velda
