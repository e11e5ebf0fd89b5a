#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;

namespace velda {

struct Session;
class ButtonColumn;

// "Imprimir y generar declaración jurada": generates the presentation of one
// fine of the current declaration, then prints its payment form.
class FrmOpPresIntMul : public QDialog {
    Q_OBJECT
public:
    FrmOpPresIntMul(QWidget* parent, Session& session, int tipoMulta);

    void setComentario(const QString& texto);
    QLabel* lblComentario() const { return lblComentario_; }
    ButtonColumn* cmdMant() const { return cmdMant_; }

    // The destination question; by default FrmRutaXml. False when cancelled.
    using Destino = std::function<bool(QWidget* parent, const QString& prefijo, QString& ruta, bool& sobreescribir)>;
    void setDestino(Destino d) { destino_ = std::move(d); }
    // Prints the payment form; called only once the archive is in place.
    void setFormulario(std::function<void()> f) { formulario_ = std::move(f); }

    // The archive of the last successful generation, empty otherwise.
    const QString& archivo() const { return archivo_; }

    void accion(const QString& acc);

private:
    void genero();

    Session& s_;
    int tipoMulta_;
    Destino destino_;
    std::function<void()> formulario_;
    QString archivo_;
    QLabel* lblComentario_;
    ButtonColumn* cmdMant_;
    QProgressBar* barra_;
};

} // namespace velda
