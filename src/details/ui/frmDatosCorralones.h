#pragma once

#include "PantallaDetalle.h"

#include "details/Corralones.h"

namespace velda::detalle::ui {

class EntradaFecha;
class EntradaNumero;

// "Datos Corralones": the invoices a yard issued within the current declaration.
class frmDatosCorralones : public PantallaDetalle {
    Q_OBJECT
public:
    frmDatosCorralones(QWidget* parent, Session& s);
    // Shows the screen modally for the session's current declaration.
    static void inicializo(QWidget* parent, Session& s);
    // The sale as the fields hold it.
    Venta ventaTipeada() const;

protected:
    void armoOperacion(QGridLayout* grilla) override;
    void limpioOperacion() override;
    bool muestroRegistro(int codigo) override;
    Resultado chequeo(std::optional<int> codigo) override;
    int guardo(std::optional<int> codigo) override;

private:
    EntradaFecha* txtFecha_ = nullptr;
    EntradaNumero* txtSucursal_ = nullptr;
    EntradaNumero* txtEmision_ = nullptr;
    EntradaNumero* txtImporte_ = nullptr;
    EntradaNumero* txtRemito1_ = nullptr;
    EntradaNumero* txtRemito2_ = nullptr;
};

} // namespace velda::detalle::ui
