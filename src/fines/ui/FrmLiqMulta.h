#pragma once

#include "fines/Multas.h"

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QTableWidget;

namespace velda {

struct Session;
class ButtonColumn;
class DateEdit;
class ValidTextBox;

// The fines of the current declaration: one per type, each with its
// resolution, expedient, payment date and amount; prints the fine detail and
// starts the fine presentation with its payment form.
// Modes: 1 browsing with rows, 2 adding, 3 editing, 4 browsing without rows.
class FrmLiqMulta : public QDialog {
    Q_OBJECT
public:
    FrmLiqMulta(QWidget* parent, Session& session, const QString& titulo, bool permitoEditar = true);

    // Opens the screen modally for the current declaration.
    static void inicializo(QWidget* parent, Session& session, const QString& titulo);

    int modo() const { return modo_; }
    void accion(const QString& acc);
    // Prints the payment form of the selected fine.
    void cargoFormulas();

    // The fine presentation; by default FrmOpPresIntMul. Tests replace it.
    using Presentacion = std::function<void(QWidget* parent, const QString& comentario, int tipoMulta)>;
    void setPresentacion(Presentacion p) { presentacion_ = std::move(p); }

    ButtonColumn* cmdMant() const { return cmdMant_; }
    QTableWidget* grdDatos() const { return grdDatos_; }
    QComboBox* cboTipoMulta() const { return cboTipoMulta_; }
    ValidTextBox* txtNroRes() const { return txtNroRes_; }
    ValidTextBox* txtNroExp(int caja) const { return txtNroExp_.at(size_t(caja - 1)); }
    DateEdit* txtFechaPago() const { return txtFechaPago_; }
    ValidTextBox* txtTotalImp() const { return txtTotalImp_; }
    QLabel* imgAyuda() const { return imgAyuda_; }
    QGroupBox* fraAyuda() const { return fraAyuda_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

private:
    void cargarLista(bool mantener);
    void mostrarMulta();
    void aplicoModo();
    Multa multaTipeada() const;
    void acepto();
    void elimino();
    void imprimirDetalle();
    void presento();
    // The control of a fine's field.
    QWidget* control(multa::Campo campo) const;
    int tipoSeleccionado() const;
    int tipoActual() const; // the grid's current fine, 0 when none

    Session& s_;
    std::vector<TipoMulta> tipos_;
    Rows filas_;
    int modo_ = 1;
    int orden_ = 1;
    int tipoAnterior_ = 0;
    bool mostrando_ = false;
    Presentacion presentacion_;

    QTableWidget* grdDatos_;
    QGroupBox* fmeDatos_;
    QComboBox* cboTipoMulta_;
    ValidTextBox* txtNroRes_;
    std::array<ValidTextBox*, 6> txtNroExp_{};
    DateEdit* txtFechaPago_;
    ValidTextBox* txtTotalImp_;
    QLabel* imgAyuda_;
    QGroupBox* fraAyuda_;
    ButtonColumn* cmdMant_;
};

} // namespace velda
