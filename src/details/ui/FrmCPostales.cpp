/*
 * Shows every postal code in a read-only, one-column list. The codes are read once in the
 * constructor into a QStandardItemModel, and the column is widened to fit the longest text. The
 * find box walks the same vector through completoCodigo to select the first match and scroll it to
 * the top. inicializo places the dialog and runs it modally.
 */
#include "FrmCPostales.h"

#include "details/Domicilios.h"
#include "forms/ui/Ayuda.h"
#include "forms/ui/FormLib.h"
#include "forms/ui/Icons.h"
#include "forms/ui/MsgLib.h"
#include "shell/Session.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace velda::detalle::ui {

FrmCPostales::FrmCPostales(QWidget* parent, Session& s)
    : QDialog(parent), grdCPostal_(new QTableView(this)), txtBuscar_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("FrmCPostales"));
    setWindowTitle(QStringLiteral("Codigos Postales"));
    ayuda::asigno(this, ayuda::Tema::CodigosPostales);
    setScreenFrame(this);
    setWindowIcon(iconoLista());
    grdCPostal_->setObjectName(QStringLiteral("grdCPostal"));
    auto* modelo = new QStandardItemModel(0, 1, this);
    modelo->setHorizontalHeaderLabels({QStringLiteral("Codigos Postales")});
    std::vector<CodigoPostal> codigos;
    // If the read fails, the error is shown and the list stays empty; the dialog still opens.
    try {
        codigos = todosLosCodigosPostales(s.db.aplicacion);
    } catch (const Error& e) {
        msg::showError(parent, e.message());
    }
    for (const CodigoPostal& cp : codigos) {
        auto* item = new QStandardItem(cp.texto());
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        item->setEditable(false);
        modelo->appendRow(item);
    }
    grdCPostal_->setModel(modelo);
    grdCPostal_->verticalHeader()->hide();
    grdCPostal_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The column width is the larger of the header's hint and each code's text width plus 16
    // pixels.
    int ancho = grdCPostal_->horizontalHeader()->sectionSizeHint(0);
    for (const CodigoPostal& cp : codigos)
        ancho = std::max(ancho, grdCPostal_->fontMetrics().horizontalAdvance(cp.texto()) + 16);
    grdCPostal_->setColumnWidth(0, ancho);
    txtBuscar_->setObjectName(QStringLiteral("txtBuscar"));
    txtBuscar_->setPlaceholderText(QStringLiteral("código o localidad"));
    txtBuscar_->setClearButtonEnabled(true);
    auto* lblBuscar = new QLabel(QStringLiteral("&Buscar:"), this);
    lblBuscar->setBuddy(txtBuscar_);
    // The lambda keeps its own copy of codigos, whose order matches the rows appended above, so
    // the index completoCodigo returns is a model row. A negative result leaves the current row
    // where it was.
    connect(txtBuscar_, &QLineEdit::textEdited, this, [this, codigos](const QString& texto) {
        const int fila = completoCodigo(codigos, texto);
        if (fila < 0)
            return;
        grdCPostal_->setCurrentIndex(grdCPostal_->model()->index(fila, 0));
        grdCPostal_->scrollTo(grdCPostal_->currentIndex(), QAbstractItemView::PositionAtTop);
    });
    auto* salir = new QPushButton(QStringLiteral("Salir"), this);
    salir->setObjectName(QStringLiteral("cmdSalir"));
    // With autoDefault off, Enter typed in the find box does not press Salir.
    salir->setAutoDefault(false);
    connect(salir, &QPushButton::clicked, this, &QDialog::accept);
    auto* l = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(lblBuscar);
    arriba->addWidget(txtBuscar_, 1);
    l->addLayout(arriba);
    l->addWidget(grdCPostal_, 1);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch(1);
    abajo->addWidget(salir);
    l->addLayout(abajo);
    grdCPostal_->horizontalHeader()->setStretchLastSection(true);
    // The width fits the column plus 60 pixels, but is never narrower than the title needs; the
    // height is 420.
    resize(std::max(grdCPostal_->columnWidth(0) + 60, anchoDelTitulo(this)), 420);
}

void FrmCPostales::inicializo(QWidget* parent, Session& s)
{
    FrmCPostales f(parent, s);
    placeWindow(&f, 1, 2);
    // exec blocks until the dialog is closed.
    f.exec();
}

} // namespace velda::detalle::ui
