#pragma once

#include <QDialog>

class QTableView;

namespace velda {
struct Session;
}

namespace velda::detalle::ui {

// "Codigos Postales": a viewer of every postal code, opened from the import.
class FrmCPostales : public QDialog {
    Q_OBJECT
public:
    FrmCPostales(QWidget* parent, Session& s);
    // Shows it modally at the right edge of the screen, centred vertically.
    static void inicializo(QWidget* parent, Session& s);
    QTableView* lista() const { return grdCPostal_; }

private:
    QTableView* grdCPostal_;
};

} // namespace velda::detalle::ui
