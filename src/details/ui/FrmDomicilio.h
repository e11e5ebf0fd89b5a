#pragma once

#include "details/Domicilios.h"

#include <QDialog>
#include <QVariant>

class QCheckBox;
class QCompleter;
class QStringListModel;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace velda {
struct Session;
class ButtonColumn;
class ValidTextBox;
} // namespace velda

namespace velda::detalle::ui {

// "Datos del Domicilio ": the address of one detail record.
class FrmDomicilio : public QDialog {
    Q_OBJECT
public:
    // The modes, by the numbers the buttons' Tags name.
    enum class Modo { ConDomicilio = 0, SinDomicilio = 1, Edicion = 3 };
    // tipoDomicilio 1 (yard sale) or 2 (work); tipoDocume and cuit are the yard
    // record's document, for the copy of the buyer's last address.
    FrmDomicilio(QWidget* parent, Session& s, int tipoDomicilio, int comCodigo, const QVariant& tipoDocume = {}, const QVariant& cuit = {});
    // Opens the editor modally and returns when it closes. A failure to load is
    // shown (title "Error") and the editor is not shown.
    static void Ejecutar(QWidget* parent, Session& s, int tipoDomicilio, int comCodigo, const QVariant& tipoDocume = {},
                         const QVariant& cuit = {});

    bool cargado() const { return !fallaCarga_; }
    Modo modo() const { return modo_; }
    ButtonColumn* botones() const { return cmdMant_; }
    void accion(const QString& acc);
    Domicilio domicilioTipeado() const;
    // The control of an address field; nullptr for a field of the record itself.
    QWidget* control(Campo campo) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construyo();
    void cargo();
    void muestroCampos(const Domicilio& d);
    void limpioCampos(bool conProvincia);
    void provinciaElegida();
    void cpEditado(const QString& texto);
    // Fills the locality when it is still empty, or with `reemplazo` always.
    void cpElegido(int fila, bool reemplazo = false);
    void cuentoObservacion();
    void noInformaCambiado(bool tildado);
    void pdoPdaTipeado(QLineEdit* campo);
    void numeroCambiado();
    void copioDomicilio(bool si);
    void aplicoModo();
    bool acepto();
    void pasoFoco();

    Session& s_;
    int tipoDomicilio_;
    int comCodigo_;
    QVariant tipoDocume_;
    QVariant cuit_;
    Modo modo_ = Modo::SinDomicilio;
    Modo modoAnterior_ = Modo::SinDomicilio;
    bool existe_ = false;
    bool fallaCarga_ = false;
    bool listo_ = false;
    bool completando_ = false;
    bool borrando_ = false;
    bool filtrandoObs_ = false;
    int ultimoCp_ = -1;
    QLineEdit* tipeando_ = nullptr; // the Partido-Partida field whose typing unticks "No informa"

    QGroupBox* fme_ = nullptr;
    ValidTextBox* calle_ = nullptr;
    ValidTextBox* nroCasa_ = nullptr;
    QCheckBox* chkSNro_ = nullptr;
    ValidTextBox* ruta_ = nullptr;
    ValidTextBox* km_ = nullptr;
    ValidTextBox* torre_ = nullptr;
    ValidTextBox* piso_ = nullptr;
    ValidTextBox* depto_ = nullptr;
    ValidTextBox* manzana_ = nullptr;
    QComboBox* provincia_ = nullptr;
    QComboBox* cPostal_ = nullptr;
    std::vector<CodigoPostal> codigos_;  // the province's, as the box lists them
    QCompleter* porLocalidad_ = nullptr; // the codes whose locality matches letters typed
    QStringListModel* localidades_ = nullptr;
    ValidTextBox* localidad_ = nullptr;
    ValidTextBox* telPref_ = nullptr;
    ValidTextBox* telNro_ = nullptr;
    ValidTextBox* faxPref_ = nullptr;
    ValidTextBox* faxNro_ = nullptr;
    ValidTextBox* mail_ = nullptr;
    QPlainTextEdit* observacion_ = nullptr;
    QLabel* lblObservacion_ = nullptr; // "12/25": how much of its limit the box holds
    ValidTextBox* partido_ = nullptr;
    ValidTextBox* partida_ = nullptr;
    ValidTextBox* digito_ = nullptr;
    QList<QWidget*> pdoPda_; // the three fields and their labels
    QCheckBox* chkNoInforma_ = nullptr;
    QGroupBox* fmeCopiar_ = nullptr;
    QRadioButton* optSi_ = nullptr;
    QRadioButton* optNo_ = nullptr;
    ButtonColumn* cmdMant_ = nullptr;
};

} // namespace velda::detalle::ui
