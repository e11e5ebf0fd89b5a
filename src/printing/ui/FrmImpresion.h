#pragma once

#include "printing/Motor.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace velda {

struct Session;
class Settings;

// The preview screen: the report's pages one at a time, with "Im&primir" (the
// system's print dialog), "&Guardar como PDF" and "&Salir". The first page shows
// at once; the rest are counted while the screen keeps answering, and each page is
// painted when shown, so a long report costs one page of memory. The page box goes
// to the page typed.
class FrmImpresion : public QDialog {
    Q_OBJECT
public:
    // "Guardar como PDF" starts where reports were last saved (`ajustes`; without
    // them, in the user's documents folder).
    FrmImpresion(impresion::Trabajo trabajo, const Settings* ajustes = nullptr, QWidget* parent = nullptr);

    int paginaActual() const { return pagina_; }
    // Every page of the report, laid out now if the steps have not finished.
    int paginas() const;
    void muestroPagina(int pagina);
    QSpinBox* cuadroPagina() const { return spnPagina_; }
    QLabel* totalPaginas() const { return lblPaginas_; }
    // Asks for a printer in the system's print dialog and prints there: 0, the
    // engine number (already shown), or -1 when the user cancelled.
    int imprimir();
    // Asks for a file and writes the report there as a PDF: 0, the engine number
    // (already shown), or -1 when the user cancelled.
    int guardoPdf();

    // Closed while the pages are being counted, it closes once the count stops.
    void done(int r) override;

    // Where the PDF goes; tests replace the save dialog.
    std::function<QString()> eligoArchivoPdf;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void cmdImprimir_Click(int index);
    void cuentoPaginas(); // lays the pages not yet known out, the screen answering meanwhile
    void muestroTotal();  // "de 334", or "de 12…" while the count goes on

    impresion::Trabajo trabajo_;
    QWidget* vista_;
    QScrollArea* scroll_;
    QLabel* hoja_;
    QSpinBox* spnPagina_;
    QLabel* lblPaginas_;
    QToolButton* anterior_;
    QToolButton* siguiente_;
    QPushButton* cmdImprimir_[3]; // Imprimir, Salir, Guardar como PDF
    int pagina_ = 0;
    bool contando_ = false;
    std::optional<int> cierre_; // the result the screen closes with once the count stops
};

// Shows the message of an engine number; numbers outside the table show nothing.
// With the file the report was being written to, a full disk names it.
void errores(QWidget* parent, int numero, const QString& archivo = {});

// The report service of the program: checks the request, then previews, prints
// or writes the file as it asks. Returns 0 or the engine number, already shown.
int servicioImpresion(QWidget* parent, Session& session, const PedidoImpresion& pedido);
// Plugs servicioImpresion into the screens' imprimirReporte.
void instaloImpresion();

} // namespace velda
