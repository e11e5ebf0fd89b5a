#include "FrmCPostales.h"

#include "details/Domicilios.h"
#include "forms/ui/Ayuda.h"
#include "forms/ui/FormLib.h"
#include "forms/ui/Icons.h"
#include "shell/Session.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace velda::detalle::ui {

FrmCPostales::FrmCPostales(QWidget* parent, Session& s) : QDialog(parent), grdCPostal_(new QTableView(this))
{
    setObjectName(QStringLiteral("FrmCPostales"));
    setWindowTitle(QStringLiteral("Codigos Postales"));
    ayuda::asigno(this, ayuda::Tema::CodigosPostales);
    setScreenFrame(this);
    setWindowIcon(iconoLista());
    grdCPostal_->setObjectName(QStringLiteral("grdCPostal"));
    auto* modelo = new QStandardItemModel(0, 1, this);
    modelo->setHorizontalHeaderLabels({QStringLiteral("Codigos Postales")});
    for (int cp : todosLosCodigosPostales(s.db.aplicacion)) {
        auto* item = new QStandardItem(QString::number(cp));
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        item->setEditable(false);
        modelo->appendRow(item);
    }
    grdCPostal_->setModel(modelo);
    grdCPostal_->verticalHeader()->hide();
    grdCPostal_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCPostal_->setColumnWidth(0, std::max(1000 / 15, grdCPostal_->horizontalHeader()->sectionSizeHint(0)));
    auto* salir = new QPushButton(QStringLiteral("Salir"), this);
    salir->setObjectName(QStringLiteral("cmdSalir"));
    salir->setAutoDefault(false);
    connect(salir, &QPushButton::clicked, this, &QDialog::accept);
    auto* l = new QVBoxLayout(this);
    l->addWidget(grdCPostal_, 1);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch(1);
    abajo->addWidget(salir);
    l->addLayout(abajo);
    grdCPostal_->horizontalHeader()->setStretchLastSection(true);
    // Wide enough for the caption the desktop draws, its buttons included.
    QFont negrita = font();
    negrita.setBold(true);
    const QString titulo = windowTitle() + QStringLiteral(" — ") + QGuiApplication::applicationDisplayName();
    resize(std::max(grdCPostal_->columnWidth(0) + 60, QFontMetrics(negrita).horizontalAdvance(titulo) + 120), 420);
}

void FrmCPostales::inicializo(QWidget* parent, Session& s)
{
    FrmCPostales f(parent, s);
    placeWindow(&f, 1, 2);
    f.exec();
}

} // namespace velda::detalle::ui
