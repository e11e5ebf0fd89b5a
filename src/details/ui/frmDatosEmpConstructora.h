/*
 * Works screen: a PantallaDetalle subclass whose operation frame holds two date entries, several
 * numeric entries, a check box and a text entry. It implements the same record hooks as the yard
 * screen, and obraTipeada builds an Obra from what those entries hold.
 */
#pragma once

#include "PantallaDetalle.h"

#include "details/EmpConstructoras.h"

class QCheckBox;

namespace velda::detalle::ui {

class EntradaFecha;
class EntradaNumero;

// "Datos Empresas Constructoras": the works of the current declaration.
class frmDatosEmpConstructora : public PantallaDetalle {
    Q_OBJECT
public:
    frmDatosEmpConstructora(QWidget* parent, Session& s);
    static void inicializo(QWidget* parent, Session& s);
    Obra obraTipeada() const;

protected:
    void armoOperacion(QGridLayout* grilla) override;
    void limpioOperacion() override;
    bool muestroRegistro(int codigo) override;
    Resultado chequeo(std::optional<int> codigo) override;
    int guardo(std::optional<int> codigo) override;

private:
    EntradaFecha* txtInicio_ = nullptr;
    EntradaFecha* txtFin_ = nullptr;
    EntradaNumero* txtPorc_ = nullptr;
    EntradaNumero* txtSupCub_ = nullptr;
    EntradaNumero* txtSupSemi_ = nullptr;
    QCheckBox* chkPH_ = nullptr;
    QLineEdit* txtExp1_ = nullptr;
    EntradaNumero* txtExp2_ = nullptr;
    EntradaNumero* txtExp3_ = nullptr;
};

} // namespace velda::detalle::ui
