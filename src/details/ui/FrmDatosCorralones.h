#pragma once

#include "PantallaDetalle.h"

#include "details/Corralones.h"

namespace velda {
class DateEdit;
class ValidTextBox;
} // namespace velda

namespace velda::detalle::ui {

// "Datos Corralones": the invoices a yard issued within the current declaration.
class FrmDatosCorralones : public PantallaDetalle {
    Q_OBJECT
public:
    FrmDatosCorralones(QWidget* parent, Session& s);
    // The sale as the fields hold it.
    Venta ventaTipeada() const;
    QWidget* control(Campo campo) const override;

protected:
    void armoOperacion(QGridLayout* grilla) override;
    void limpioOperacion() override;
    bool muestroRegistro(int codigo) override;
    Resultado chequeo(std::optional<int> codigo) override;
    int guardo(std::optional<int> codigo) override;
    bool validoEntradas() override;

private:
    DateEdit* txtFecha_ = nullptr;
    ValidTextBox* txtSucursal_ = nullptr;
    ValidTextBox* txtEmision_ = nullptr;
    ValidTextBox* txtImporte_ = nullptr;
    ValidTextBox* txtRemito1_ = nullptr;
    ValidTextBox* txtRemito2_ = nullptr;
};

} // namespace velda::detalle::ui
