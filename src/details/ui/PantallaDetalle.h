#pragma once

#include "details/Detalle.h"
#include "details/ListaDetalle.h"
#include "forms/ui/Entries.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QGroupBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace velda {
struct Session;
class ButtonColumn;
class CuitEdit;
class ValidTextBox;
} // namespace velda

namespace velda::detalle::ui {

// What the yard and the works screens share: the list, the buyer's frame, the
// address button, the button column, the modes and the maintenance cycle.
class PantallaDetalle : public QDialog {
    Q_OBJECT
public:
    // The modes, by the numbers the buttons' Tags name.
    enum class Modo { Consulta = 0, Modificacion = 1, Alta = 3, Vacia = 4 };
    // Placed on the screen as the system's lists are, and shown modally.
    void muestroModal();
    Modo modo() const { return modo_; }
    ButtonColumn* botones() const { return cmdMant_; }
    QTableView* lista() const { return grdDatos_; }
    ListaDetalle* modelo() const { return modelo_; }

    // Runs a maintenance action as its button does (A, M, E, I, IMPORTAR, EXPORTAR, O, C, S).
    void accion(const QString& acc);
    // The Com_Codigo of the current record, -1 when the list is empty.
    int codigoActual() const;
    // The control of a field of the record (the buyer's here, the kind's own in the
    // subclass); nullptr for a field this screen does not show.
    virtual QWidget* control(Campo campo) const;

protected:
    PantallaDetalle(QWidget* parent, Session& s, Tipo tipo);
    // Builds everything; the subclass adds its operation fields in armoOperacion.
    void construyo(const QString& nombre, const QString& titulo, const QString& tituloDatos, const QString& tituloOperacion,
                   const QString& tituloDomicilio);
    virtual void armoOperacion(QGridLayout* grilla) = 0;
    virtual void limpioOperacion() = 0;
    // Shows the record's own fields and its document; false when it is gone.
    virtual bool muestroRegistro(int codigo) = 0;
    virtual Resultado chequeo(std::optional<int> codigo) = 0;
    virtual int guardo(std::optional<int> codigo) = 0; // throws Error
    // The entries' own checks (CUIT, dates) before the required fields.
    virtual bool validoEntradas();

    // Document entries: the chosen type's id and the shown entry's text.
    std::optional<int> tipoDocElegido() const;
    QString documentoTipeado() const;
    bool controlCUIT() const { return controlCUIT_; }
    void muestroDocumento(const std::optional<int>& tipo, const QString& numero);

    // The buyer's fields both kinds of record carry, to and from the entries.
    template <class Registro> void muestroComprador(const Registro& r)
    {
        txtNombre_->setText(r.apellidoNombre);
        muestroDocumento(r.tipoDocume, r.documento);
    }
    template <class Registro> void compradorTipeado(Registro& r) const
    {
        r.apellidoNombre = txtNombre_->text();
        r.tipoDocume = tipoDocElegido();
        r.controlCUIT = controlCUIT();
        r.documento = documentoTipeado();
    }
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

    Session& s_;
    Tipo tipo_;
    Modo modo_ = Modo::Consulta;
    QGroupBox* fraDatos_ = nullptr;
    QGroupBox* fraOperacion_ = nullptr;
    ValidTextBox* txtNombre_ = nullptr;

private:
    void configuroDocumento();
    void muestro();
    void aplicoModo();
    bool editando() const { return modo_ == Modo::Modificacion || modo_ == Modo::Alta; }
    void muestroFalla(const Falla& f);
    void abroDomicilio();
    void elimino();
    void acepto();
    void salgo();
    // Goes to a row the find box's text matches: paso 0 the current one or the
    // next, +1 the next, -1 the previous, round the list.
    void busco(int paso);
    void cuento(); // the record count, after any change of the list
    // A generated declaration's first change since says once that its archive lacks it:
    // the state is read before the change and compared after it.
    bool generadaSinCambios() const;
    void avisoCambio(bool generadaAntes);

    QTableView* grdDatos_ = nullptr;
    ListaDetalle* modelo_ = nullptr;
    QComboBox* cboTipoDoc_ = nullptr;
    std::vector<DocumentType> tiposDoc_; // the list's items
    QLabel* lblNroDoc_ = nullptr;
    CuitEdit* txtDocCUIT_ = nullptr;
    ValidTextBox* txtNroDoc_ = nullptr;
    QPushButton* cmdDomicilio_ = nullptr;
    ButtonColumn* cmdMant_ = nullptr;
    bool controlCUIT_ = false;
    bool mostrando_ = false;
    QLineEdit* txtBuscar_ = nullptr;
    QLabel* lblCoincidencias_ = nullptr;
    QLabel* lblRegistros_ = nullptr;
    QTimer* buscando_ = nullptr;
    std::optional<std::vector<int>> coincidencias_; // of the box's text, until it or the list changes
};

} // namespace velda::detalle::ui
