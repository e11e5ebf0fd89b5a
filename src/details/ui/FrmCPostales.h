#pragma once

#include <QDialog>

#include <vector>

class QLineEdit;
class QTableView;

namespace velda {
struct Session;
}

namespace velda::detalle::ui {

// "Codigos Postales": a viewer of every postal code with its locality ("1900 -
// PUERTO VALDORA"), opened from the import. Its find box goes to the first code
// that begins with the digits typed, or whose locality matches the letters.
class FrmCPostales : public QDialog {
    Q_OBJECT
public:
    FrmCPostales(QWidget* parent, Session& s);
    // Shows it modally at the right edge of the screen, centred vertically.
    static void inicializo(QWidget* parent, Session& s);
    QTableView* lista() const { return grdCPostal_; }
    QLineEdit* buscar() const { return txtBuscar_; }

private:
    QTableView* grdCPostal_;
    QLineEdit* txtBuscar_;
};

} // namespace velda::detalle::ui
