#pragma once

#include "printing/Motor.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace velda {

struct Session;

// The preview screen: the report's pages one at a time, with "Im&primir" (the
// system's print dialog), "&Guardar como PDF" and "&Salir". Pages are painted when
// shown, so a long report costs one page of memory.
class FrmImpresion : public QDialog {
    Q_OBJECT
public:
    FrmImpresion(impresion::Trabajo trabajo, QWidget* parent = nullptr);

    int paginaActual() const { return pagina_; }
    int paginas() const { return paginas_; }
    void muestroPagina(int pagina);
    // Asks for a printer in the system's print dialog and prints there: 0, the
    // engine number (already shown), or -1 when the user cancelled.
    int imprimir();
    // Asks for a file and writes the report there as a PDF: 0, the engine number
    // (already shown), or -1 when the user cancelled.
    int guardoPdf();

    // Where the PDF goes; tests replace the save dialog.
    std::function<QString()> eligoArchivoPdf;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void cmdImprimir_Click(int index);

    impresion::Trabajo trabajo_;
    QWidget* vista_;
    QScrollArea* scroll_;
    QLabel* hoja_;
    QLabel* lblPagina_;
    QToolButton* anterior_;
    QToolButton* siguiente_;
    QPushButton* cmdImprimir_[3]; // Imprimir, Salir, Guardar como PDF
    int pagina_ = 0;
    int paginas_ = 1;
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
