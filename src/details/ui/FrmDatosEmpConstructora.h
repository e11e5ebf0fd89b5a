/*
 * Declares the works detail screen, a PantallaDetalle whose overrides supply the fields of a
 * construction work. obraTipeada gathers those fields into an Obra, and control returns the widget
 * for a Campo.
 */
#pragma once

#include "PantallaDetalle.h"

#include "details/EmpConstructoras.h"

class QCheckBox;

namespace velda {
class DateEdit;
class ValidTextBox;
} // namespace velda

namespace velda::detalle::ui {

// "Datos Empresas Constructoras": the works of the current declaration.
class FrmDatosEmpConstructora : public PantallaDetalle {
    Q_OBJECT
public:
    FrmDatosEmpConstructora(QWidget* parent, Session& s);
    Obra obraTipeada() const;
    QWidget* control(Campo campo) const override;

protected:
    void armoOperacion(QGridLayout* grilla) override;
    void limpioOperacion() override;
    bool muestroRegistro(int codigo) override;
    Resultado chequeo(std::optional<int> codigo) override;
    int guardo(std::optional<int> codigo) override;
    bool validoEntradas() override;

private:
    // Every widget pointer stays null until armoOperacion creates it.
    DateEdit* txtInicio_ = nullptr;
    DateEdit* txtFin_ = nullptr;
    ValidTextBox* txtPorc_ = nullptr;
    ValidTextBox* txtSupCub_ = nullptr;
    ValidTextBox* txtSupSemi_ = nullptr;
    // The only operation field that is not an entry box; control returns it for Campo::RegimenPH.
    QCheckBox* chkPH_ = nullptr;
    ValidTextBox* txtExp1_ = nullptr;
    ValidTextBox* txtExp2_ = nullptr;
    ValidTextBox* txtExp3_ = nullptr;
};

} // namespace velda::detalle::ui
