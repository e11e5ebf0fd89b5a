/*
 * Lists the agent's declarations for the current activity in a grid, with a tree of the selected
 * one's parts beside it. It also enters new declarations, deletes a declaration or a branch's
 * data, copies one, and opens the plugged-in work screens from the tree's leaves. cargoLista reads
 * the rows into ListaDDJJModel in the orden_ order, puts the current row back, sets mode 6 (rows)
 * or 5 (none) and ends in filaActual. filaActual copies the row's key into the entry frame and
 * session_.current, then armoArbol rebuilds the tree, asking estadoNodo for each leaf's icon.
 * While cargando_ is true, the row-change and type-change handlers ignore changes made by the
 * code. cmdMantClick dispatches the buttons by their action letter and reapplies the mode
 * afterwards.
 */
#include "FrmListaDDJJ.h"

#include "FrmCopiarDDJJ.h"
#include "declarations/Copia.h"
#include "forms/ui/Ayuda.h"
#include "forms/ui/ButtonColumn.h"
#include "forms/ui/Campos.h"
#include "forms/ui/Entries.h"
#include "forms/ui/FormLib.h"
#include "forms/ui/Icons.h"
#include "forms/ui/MsgLib.h"
#include "shell/Session.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velda {

namespace {

// The role under which each tree item keeps its node key. Qt::UserRole itself holds the node's
// state text, which iconoNodo stores.
const int kKeyRole = Qt::UserRole + 1;

// The tree's pictures: a closed and an open folder for the root, a filled or an
// empty sheet for a leaf with or without data.
QIcon iconoArbol(const QString& name)
{
    if (name == u"cerrada")
        return QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon);
    if (name == u"abierta")
        return QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
    // Any name other than the four known ones gets the empty sheet, including a state text
    // estadoNodo returns that is none of them.
    return iconoSvg(name == u"lleno" ? QStringLiteral("hoja-llena") : QStringLiteral("hoja-vacia"), {16});
}

} // namespace

void ListaDDJJModel::setRows(std::vector<FilaDDJJ> rows)
{
    // A reset makes the attached view drop its current index, so cargoLista must set the current
    // row again after this call.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int ListaDDJJModel::rowCount(const QModelIndex& parent) const
{
    // The model is flat: no valid index has children.
    return parent.isValid() ? 0 : int(rows_.size());
}

int ListaDDJJModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant ListaDDJJModel::data(const QModelIndex& index, int role) const
{
    // Rejects an index left over from a longer list of rows.
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const FilaDDJJ& f = rows_[size_t(index.row())];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0:
            return QString::number(f.key.anio);
        case 1:
            return QString::number(f.key.periodo);
        case 2:
            return f.descrip;
        case 3:
            return QString::number(f.key.rectif);
        case 4:
            return f.textoGenerada();
        }
    }
    // The tooltip appears only on the "Generada" column, and only when the row carries a valid
    // modification date, shown as day/month/four-digit year.
    if (role == Qt::ToolTipRole && index.column() == 4 && f.modificada.isValid())
        return QStringLiteral("Se modificó el %1, después de generarla: el archivo generado no contiene los cambios.")
            .arg(f.modificada.toString(QStringLiteral("dd/MM/yyyy")));
    if (role == Qt::TextAlignmentRole)
        return index.column() == 2 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    return {};
}

QVariant ListaDDJJModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList captions = {QStringLiteral("Año"), QStringLiteral("Período"), QStringLiteral("Tipo DJ"),
                                         QStringLiteral("Rectif."), QStringLiteral("Generada")};
    // QStringList::value yields an empty string for a section outside the five captions.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return captions.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

int ListaDDJJModel::sortColumn(int section)
{
    static const int cols[] = {kColAnio, kColPeriodo, kColTipo, kColRectif, kColGenerada};
    // Maps a grid section to the core's sort column. For example, section 2 gives kColTipo, and
    // any section outside 0..4 falls back to kColAnio.
    return section >= 0 && section < 5 ? cols[section] : kColAnio;
}

FrmListaDDJJ::FrmListaDDJJ(Session& session, WorkScreens screens, QWidget* parent)
    : QDialog(parent), session_(session), screens_(std::move(screens))
{
    setObjectName(QStringLiteral("FrmListaDDJJ"));
    setWindowTitle(tituloLista(session_.agent.cuit));
    setScreenFrame(this);
    setWindowIcon(iconoLista());
    // CustomizeWindowHint with only WindowTitleHint leaves the title bar without a close button.
    // The dialog is left through Salir or Escape (see keyPressEvent).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    // The list and the tree side by side.
    model_ = new ListaDDJJModel(this);
    grdDatos_ = new QTableView(this);
    grdDatos_->setObjectName(QStringLiteral("grdDatos"));
    grdDatos_->setModel(model_);
    grdDatos_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDatos_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDatos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid instead of walking its cells; the focus order is set by setTabChain
    // below.
    grdDatos_->setTabKeyNavigation(false);
    grdDatos_->verticalHeader()->setVisible(false);
    grdDatos_->verticalHeader()->setDefaultSectionSize(22);
    grdDatos_->horizontalHeader()->setSectionsClickable(true);
    grdDatos_->horizontalHeader()->setSortIndicatorShown(true);
    grdDatos_->horizontalHeader()->setHighlightSections(false);
    grdDatos_->setColumnWidth(0, 60);
    grdDatos_->setColumnWidth(1, 70);
    grdDatos_->setColumnWidth(2, 140);
    grdDatos_->setColumnWidth(3, 60);
    grdDatos_->horizontalHeader()->setStretchLastSection(true);
    grdDatos_->setMinimumWidth(450);
    setTag(grdDatos_, QStringLiteral(";ENABLED=!4;"));

    tvwDatos_ = new QTreeWidget(this);
    tvwDatos_->setObjectName(QStringLiteral("tvwDatos"));
    tvwDatos_->setHeaderHidden(true);
    tvwDatos_->setMinimumWidth(330);
    // Long captions scroll instead of being cut.
    tvwDatos_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tvwDatos_->header()->setStretchLastSection(false);
    tvwDatos_->setRootIsDecorated(true);
    setTag(tvwDatos_, QStringLiteral(";ENABLED=%1%2%4%8%6%;VISIBLE=%1%2%4%8%6%;"));

    // The entry frame of a new declaration.
    fraSeleccion_ = new QGroupBox(QStringLiteral("Declaración jurada seleccionada "), this);
    fmeAux_ = new QWidget(fraSeleccion_);
    fmeAux_->setObjectName(QStringLiteral("fmeAux"));
    setTag(fmeAux_, QStringLiteral(";ENABLED=8;"));
    txtAnio_ = new ValidTextBox(fmeAux_);
    txtAnio_->setObjectName(QStringLiteral("txtAnio"));
    txtAnio_->setDataType(ValidTextBox::Digitos);
    txtAnio_->setMaxLength(4);
    // The year is bounded by kAnioMinimo and kAnioMaximo.
    txtAnio_->setMinValue(kAnioMinimo);
    txtAnio_->setMaxValue(kAnioMaximo);
    txtAnio_->setTeclaNumerica(4, 0);
    txtAnio_->setMaximumWidth(70);
    setTag(txtAnio_, QStringLiteral(";ENABLED=8;DEF=;DTA=datosDJ;"));
    cboperiodo_ = new QComboBox(fmeAux_);
    cboperiodo_->setObjectName(QStringLiteral("cboperiodo"));
    // Periods 1 to 3. filaActual selects index periodo - 1, and guardo reads the text back, so the
    // item order must match the numbers.
    cboperiodo_->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    setTag(cboperiodo_, QStringLiteral(";ENABLED=8;DEF=-1;DTA=DatosDJ;"));
    cboSecuencia_ = new QComboBox(fmeAux_);
    cboSecuencia_->setObjectName(QStringLiteral("cboSecuencia"));
    cboSecuencia_->setMinimumWidth(150);
    setTag(cboSecuencia_, QStringLiteral(";ENABLED=8;DEF=-1;DTA=DatosDJ;"));
    txtNroRec_ = new ValidTextBox(fmeAux_);
    txtNroRec_->setObjectName(QStringLiteral("txtNroRec"));
    txtNroRec_->setDataType(ValidTextBox::Digitos);
    txtNroRec_->setMaxLength(4);
    txtNroRec_->setMaximumWidth(50);
    setTag(txtNroRec_, QStringLiteral(";ENABLED=8;DEF=0;"));
    // Kept as a member because it is shown and hidden together with txtNroRec_, which only a
    // rectification uses.
    lblNroRec_ = etiqueta(QStringLiteral("&Nro"), txtNroRec_, fmeAux_);

    auto* aux = new QHBoxLayout(fmeAux_);
    aux->setContentsMargins(0, 0, 0, 0);
    aux->addWidget(etiqueta(QStringLiteral("&Año"), txtAnio_, fmeAux_));
    aux->addWidget(txtAnio_);
    aux->addSpacing(12);
    aux->addWidget(etiqueta(QStringLiteral("&Período"), cboperiodo_, fmeAux_));
    aux->addWidget(cboperiodo_);
    aux->addSpacing(12);
    aux->addWidget(etiqueta(QStringLiteral("&Tipo"), cboSecuencia_, fmeAux_));
    aux->addWidget(cboSecuencia_);
    aux->addSpacing(12);
    aux->addWidget(lblNroRec_);
    aux->addWidget(txtNroRec_);
    aux->addStretch(1);
    auto* sel = new QVBoxLayout(fraSeleccion_);
    sel->addWidget(fmeAux_);

    cmdMant_ = new ButtonColumn(this);
    cmdMant_->setObjectName(QStringLiteral("cmdMant"));
    // Each button's ACC letter is what cmdMantClick receives, and buttonFor finds the button by
    // the same letter.
    cmdMant_->addButton(QStringLiteral("Agregar"), QStringLiteral(";ACC=A;ENABLED=!4;VISIBLE=!4;"));
    cmdMant_->addButton(QStringLiteral("Eliminar"), QStringLiteral(";ACC=E;ENABLED=6;VISIBLE=6;"));
    cmdMant_->addButton(QStringLiteral("SprItem"), QStringLiteral(";ACC=T;ENABLED=6;VISIBLE=6;"), QStringLiteral("Eliminar datos"));
    cmdMant_->addButton(QStringLiteral("Copiar DDJJ"), QStringLiteral(";ACC=R;ENABLED=6;VISIBLE=6;"),
                        QStringLiteral("Copiar declaración jurada"));
    cmdMant_->addButton(QStringLiteral("Imp"), QStringLiteral(";ACC=I;ENABLED=6;VISIBLE=;"),
                        QStringLiteral("Imprimir el papel de trabajo"));
    cmdMant_->addButton(QStringLiteral("Acep"), QStringLiteral(";ACC=O;ENABLED=8;VISIBLE=8;"), QStringLiteral("Aceptar"));
    cmdMant_->addButton(QStringLiteral("Canc"), QStringLiteral(";ACC=C;ENABLED=8;VISIBLE=8;"), QStringLiteral("Cancelar"));
    cmdMant_->addButton(QStringLiteral("Salir"), QStringLiteral(";ACC=S;ENABLED=!7;VISIBLE=!7;"));

    ayuda::asigno(this, ayuda::Tema::ListaDeclaraciones);
    ayuda::asigno(cmdMant_->buttonFor(QStringLiteral("E")), ayuda::Tema::EliminarDeclaracion);
    ayuda::asigno(cmdMant_->buttonFor(QStringLiteral("T")), ayuda::Tema::EliminarDatos);
    ayuda::asigno(cmdMant_->buttonFor(QStringLiteral("R")), ayuda::Tema::CopiaDeclaracion);

    // Hidden except while a deletion runs, when it carries the progress notice.
    staEstado_ = new QStatusBar(this);
    staEstado_->setSizeGripEnabled(false);
    staEstado_->hide();

    // The grid takes three parts of the width and the tree two.
    const auto left = vbox({{hbox({{grdDatos_, 3}, {tvwDatos_, 2}}), 1}, fraSeleccion_});
    vbox({{hbox({{left, 1}, cmdMant_}), 1}, staEstado_}, this);

    cmdMant_->setTabChain({grdDatos_, tvwDatos_, txtAnio_, cboperiodo_, cboSecuencia_, txtNroRec_});

    connect(cmdMant_, &ButtonColumn::action, this, &FrmListaDDJJ::cmdMantClick);
    connect(grdDatos_->horizontalHeader(), &QHeaderView::sectionClicked, this, &FrmListaDDJJ::ordeno);
    connect(grdDatos_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // Programmatic row changes inside cargoLista and filaActual are skipped; cargoLista calls
        // filaActual once itself when the reload ends.
        if (!cargando_)
            filaActual();
    });
    // A double click and Enter on the tree (keyPressEvent) both go to abroHoja.
    connect(tvwDatos_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { abroHoja(item); });
    connect(tvwDatos_, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* i) { i->setIcon(0, iconoArbol(QStringLiteral("abierta"))); });
    connect(tvwDatos_, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* i) { i->setIcon(0, iconoArbol(QStringLiteral("cerrada"))); });
    connect(cboSecuencia_, &QComboBox::currentIndexChanged, this, &FrmListaDDJJ::tipoElegido);

    // Opening: the lists, mode 4, the list in year order.
    try {
        // The types are read first: filaActual selects the type box's item by the key's type id,
        // so the box must already be filled.
        tipos_ = leoTiposDDJJ(session_.db.sistema);
        fillCombo(cboSecuencia_, tipos_, [](const TipoDDJJ& t) { return std::pair<QString, QVariant>(t.descrip, t.id); });
        // No period is selected until a row or the user picks one.
        cboperiodo_->setCurrentIndex(-1);
        lblNroRec_->hide();
        txtNroRec_->hide();
        aplico(4);
        grdDatos_->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
        // cargoLista replaces mode 4 with 6 or 5 according to the row count.
        cargoLista(false);
    } catch (const Error& e) {
        msg::showError(this, e.message());
        // Any failure while opening leaves the screen in mode 5.
        aplico(5);
    }
    // At least 860 x 440, larger if the layout asks for it.
    resize(sizeHint().expandedTo(QSize(860, 440)));
    placeWindow(this, 2, 2);
}

void FrmListaDDJJ::aplico(int mode)
{
    // mode_ is what filaActual, keyPressEvent and cmdMantClick test; applyMode applies it to the
    // widgets.
    mode_ = mode;
    applyMode(this, mode_);
}

std::optional<DeclarationKey> FrmListaDDJJ::claveActual() const
{
    const QModelIndex i = grdDatos_->currentIndex();
    // Nothing when there is no current row, or when the index points past the rows.
    if (!i.isValid() || i.row() >= int(model_->rows().size()))
        return std::nullopt;
    return model_->rows()[size_t(i.row())].key;
}

void FrmListaDDJJ::cargoLista(bool keepPosition, std::optional<DeclarationKey> target)
{
    // Keeping the position without a target means keeping the row that is current before the
    // reload.
    if (keepPosition && !target)
        target = claveActual();
    cargando_ = true;
    model_->setRows(velda::cargoLista(session_.db.aplicacion, session_.agent.cuit, session_.agent.actividad, orden_));
    // By default the first row. For example, with three rows and the target at row 2, row 2 is
    // selected; if the target is gone (a deleted row), row 0 is selected; with no rows, none is
    // selected.
    int row = model_->rowCount() > 0 ? 0 : -1;
    if (keepPosition && target) {
        const int found = buscoFila(model_->rows(), *target);
        if (found >= 0)
            row = found;
    }
    if (row >= 0)
        grdDatos_->setCurrentIndex(model_->index(row, 0));
    cargando_ = false;
    // The mode follows whether any rows were read, so an empty list ends in mode 5.
    aplico(model_->rowCount() > 0 ? 6 : 5);
    filaActual();
}

void FrmListaDDJJ::filaActual()
{
    const std::optional<DeclarationKey> key = claveActual();
    // With no row, or in mode 1, 2 or 8, the tree and the entry frame are emptied. In mode 8 this
    // gives the user a blank frame for the new declaration.
    if (!key || mode_ == 1 || mode_ == 2 || mode_ == 8) {
        tvwDatos_->clear();
        cargando_ = true;
        clearFrame(fmeAux_);
        cargando_ = false;
        return;
    }
    // The flag keeps tipoElegido from reacting while the type box is set from the key.
    cargando_ = true;
    cboSecuencia_->setCurrentIndex(findComboItem(cboSecuencia_, key->tipo));
    txtAnio_->setText(QString::number(key->anio));
    // Period 2 selects index 1.
    cboperiodo_->setCurrentIndex(key->periodo - 1);
    const bool rectificativa = key->tipo == kTipoRectificativa;
    lblNroRec_->setVisible(rectificativa);
    txtNroRec_->setVisible(rectificativa);
    txtNroRec_->setText(QString::number(key->rectif));
    cargando_ = false;
    // The shown declaration travels in the session, which abroHoja passes to each work screen.
    session_.current = *key;
    armoArbol(*key);
}

void FrmListaDDJJ::armoArbol(const DeclarationKey& key)
{
    // Repainting is held off while the items are rebuilt one by one.
    tvwDatos_->setUpdatesEnabled(false);
    tvwDatos_->clear();
    auto* root = new QTreeWidgetItem(tvwDatos_, {kTextoRaiz});
    root->setData(0, kKeyRole, kNodoRaiz);
    root->setIcon(0, iconoArbol(QStringLiteral("cerrada")));
    // The leaves depend on the declaration's type and activity.
    for (const NodoArbol& n : nodosArbol(key.tipo, key.actividad)) {
        auto* child = new QTreeWidgetItem(root, {n.text});
        child->setData(0, kKeyRole, n.key);
        iconoNodo(child);
    }
    root->setExpanded(true);
    // The root becomes the current item, so "Eliminar datos" acts on the whole tree unless another
    // node is chosen.
    tvwDatos_->setCurrentItem(root);
    tvwDatos_->setUpdatesEnabled(true);
}

void FrmListaDDJJ::iconoNodo(QTreeWidgetItem* item)
{
    const std::optional<DeclarationKey> key = claveActual();
    if (!item || !key)
        return;
    try {
        // The node's state text picks the icon and is stored under Qt::UserRole.
        const QString estado = estadoNodo(session_.db.aplicacion, *key, item->data(0, kKeyRole).toString());
        item->setIcon(0, iconoArbol(estado));
        item->setData(0, Qt::UserRole, estado);
    } catch (const Error&) {
        // The icon stays as it was: a state that cannot be read is no reason to stop.
    }
}

void FrmListaDDJJ::abroHoja(QTreeWidgetItem* item)
{
    const std::optional<DeclarationKey> remembered = claveActual();
    // Only leaves open, and only while a declaration is selected.
    if (!item || item->childCount() > 0 || !remembered)
        return;
    const QString key = item->data(0, kKeyRole).toString();
    // The key is copied before the screen runs, because the screen may change the rows and with
    // them the current index.
    const DeclarationKey k = *remembered;
    try {
        bool abierta = false;
        // A node key with no matching screen, or a screen that was not plugged in, ends in the
        // "not implemented" notice.
        if (key == u"consu" && screens_.detalle) {
            screens_.detalle(this, session_);
            abierta = true;
        } else if (key == u"liq" && screens_.presentacion) {
            screens_.presentacion(this, session_, tituloPresentacion(k));
            abierta = true;
        } else if (key == u"mul" && screens_.multas) {
            screens_.multas(this, session_, tituloMultas(item->text(0), k));
            abierta = true;
        }
        if (!abierta)
            msg::showInfo(this, QStringLiteral("Función no implementada aún"));
        // The called screen may have changed the rows: back to the same declaration.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cargoLista(true, k);
        QApplication::restoreOverrideCursor();
    } catch (const Error& e) {
        // The error may come from the screen before the wait cursor was set, or from the reload
        // after it, so the cursor is restored only if one is set.
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        msg::showError(this, e.message());
    }
}

void FrmListaDDJJ::tipoElegido()
{
    // Changes made by the code keep the number the key gave.
    if (cargando_)
        return;
    // A type counts only when an item is selected; without one, currentData is invalid.
    const bool rectificativa = cboSecuencia_->currentData().toInt() == kTipoRectificativa && cboSecuencia_->currentIndex() >= 0;
    if (rectificativa)
        txtNroRec_->clear();
    lblNroRec_->setVisible(rectificativa);
    txtNroRec_->setVisible(rectificativa);
}

bool FrmListaDDJJ::guardo()
{
    EntradaDDJJ e;
    e.anio = txtAnio_->text();
    // No selected period gives an empty text, which guardoDeclaracion receives as it is.
    e.periodo = cboperiodo_->currentIndex() >= 0 ? cboperiodo_->currentText() : QString();
    if (cboSecuencia_->currentIndex() >= 0)
        e.tipo = cboSecuencia_->currentData().toInt();
    // Hidden, the box is no input: only a rectification carries a number.
    if (e.tipo == kTipoRectificativa)
        e.rectif = txtNroRec_->text();
    try {
        // On success the mode goes to 4, then the reload selects the new key and sets mode 6.
        const DeclarationKey k = guardoDeclaracion(session_.db.aplicacion, session_.agent, e, tipos_);
        aplico(4);
        cargoLista(true, k);
        return true;
    } catch (const Error& ex) {
        if (ex.kind() == err::Rule) {
            const std::optional<declaracion::Campo> campo = campoDe<declaracion::Campo>(ex);
            // A rule error names the field, and its control gets the warning's focus; a field
            // control() does not map gets no focus.
            msg::showWarning(this, ex.message(), campo ? control(*campo) : nullptr, QStringLiteral("Atención"));
        } else if (ex.kind() == err::DuplicateKey)
            msg::showWarning(this, ex.message(), txtAnio_);
        else
            msg::showError(this, ex.message());
        return false;
    }
}

QWidget* FrmListaDDJJ::control(declaracion::Campo campo) const
{
    switch (campo) {
    case declaracion::Campo::Anio:
        return txtAnio_;
    case declaracion::Campo::Periodo:
        return cboperiodo_;
    case declaracion::Campo::Tipo:
        return cboSecuencia_;
    case declaracion::Campo::Rectif:
        return txtNroRec_;
    }
    // Reached only for a value outside the four fields, which callers treat as no control.
    return nullptr;
}

void FrmListaDDJJ::elimino()
{
    const std::optional<DeclarationKey> key = claveActual();
    // Nothing happens without a current row or without the user's confirmation.
    if (!key || !msg::confirm(this, QStringLiteral("Está seguro de eliminar la Declaración Jurada actual?"), msg::kAtencion))
        return;
    staEstado_->showMessage(
        QStringLiteral("Eliminando la Declaración Jurada..........Esta operación puede tardar unos minutos............"));
    staEstado_->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        DeclarationKey k = *key;
        // The grid's key is completed with the agent's CUIT and activity before deletion.
        k.cuit = session_.agent.cuit;
        k.actividad = session_.agent.actividad;
        eliminoDeclaracion(session_.db.aplicacion, k,
                           [](const QString&) { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
        QApplication::restoreOverrideCursor();
        msg::plain(this, declaracion::kEliminada, QStringLiteral("Aviso"));
        staEstado_->hide();
        // The deleted row is gone, so the reload starts at the first row.
        cargoLista(false);
    } catch (const Error& e) {
        QApplication::restoreOverrideCursor();
        staEstado_->hide();
        msg::showError(this, e.message());
    }
}

void FrmListaDDJJ::eliminoRama(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const std::optional<DeclarationKey> key = claveActual();
    if (!key)
        return;
    // Decided in full before anything is deleted: reloading the list rebuilds
    // the tree and frees this item.
    const QString nodo = item->data(0, kKeyRole).toString();
    QStringList hojas;
    try {
        hojas = ramasConDatos(session_.db.aplicacion, *key, nodo);
    } catch (const Error& e) {
        msg::showError(this, e.message());
        return;
    }
    // A branch with no data deletes nothing and shows no message.
    if (hojas.isEmpty())
        return;
    staEstado_->showMessage(QStringLiteral("Eliminando los datos...........   Esta operación puede tardar unos minutos......."));
    staEstado_->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        eliminoDatosRamas(session_.db.aplicacion, *key, hojas,
                          [](const QString&) { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    } catch (const Error&) {
        QApplication::restoreOverrideCursor();
        staEstado_->showMessage(QStringLiteral(" "));
        staEstado_->hide();
        // The error's own text is not shown; the user gets a general notice.
        msg::plain(this, QStringLiteral("No se pudo eliminar los datos."), QStringLiteral("Aviso"));
        return;
    }
    QApplication::restoreOverrideCursor();
    staEstado_->hide();
    msg::plain(this, QStringLiteral("Los datos fueron eliminados. "), QStringLiteral("Aviso"));
    // The reload also rebuilds the tree, so the leaves' icons show the emptied state.
    cargoLista(false);
}

void FrmListaDDJJ::ordeno(int section)
{
    // marcoColumna gives the new order from the old one and the clicked column; a positive order
    // is drawn as ascending.
    orden_ = marcoColumna(orden_, ListaDDJJModel::sortColumn(section));
    grdDatos_->horizontalHeader()->setSortIndicator(section, orden_ > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    try {
        // The selected declaration stays selected under the new order.
        cargoLista(true);
    } catch (const Error& e) {
        msg::showError(this, e.message());
    }
}

void FrmListaDDJJ::cmdMantClick(const QString& acc)
{
    try {
        if (acc == u"A") {
            // Mode 8 makes filaActual empty the frame and the tree; the rectification fields are
            // hidden until that type is chosen.
            aplico(8);
            filaActual();
            cargando_ = true;
            lblNroRec_->hide();
            txtNroRec_->hide();
            cargando_ = false;
            focusControl(txtAnio_);
        } else if (acc == u"O") {
            // A failed save returns before applyMode, so the entry stays in mode 8 with the user's
            // input.
            if (!guardo())
                return;
        } else if (acc == u"C") {
            // Cancelling returns to 6 or 5 and refills the frame from the current row.
            aplico(model_->rowCount() > 0 ? 6 : 5);
            filaActual();
        } else if (acc == u"E") {
            elimino();
        } else if (acc == u"R") {
            const std::optional<DeclarationKey> key = claveActual();
            // Declarations whose type is kTipoMultas or higher are not copied.
            if (key && key->tipo >= kTipoMultas)
                msg::plain(this, copia::kNoCopiaMultas, QString());
            else if (key) {
                if (FrmCopiarDDJJ::Ejecutar(session_, *key, copia::kTitulo, this))
                    cargoLista(true, key);
            }
        } else if (acc == u"T") {
            QTreeWidgetItem* item = tvwDatos_->currentItem();
            if (item && msg::confirm(this,
                                     QStringLiteral("Está usted seguro de eliminar la información contenida en ") +
                                         QStringLiteral("la rama dependiente del objeto seleccionado?"),
                                     msg::kAtencion))
                eliminoRama(item);
        } else if (acc == u"S") {
            // Returns at once because the dialog has finished; there is no mode left to apply.
            done(QDialog::Accepted);
            return;
        }
    } catch (const Error& e) {
        msg::showError(this, e.message());
    }
    // Reapplies the mode after each action that did not return early.
    applyMode(this, mode_);
}

void FrmListaDDJJ::keyPressEvent(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Enter on the tree opens the current leaf.
    if (enter && tvwDatos_->hasFocus()) {
        abroHoja(tvwDatos_->currentItem());
        return;
    }
    // Enter during an entry acts as Aceptar.
    if (enter && mode_ == 8) {
        cmdMant_->trigger(QStringLiteral("O"));
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        // Escape cancels an entry, otherwise it acts as Salir. This replaces QDialog's own reject
        // on Escape.
        cmdMant_->trigger(mode_ == 8 ? QStringLiteral("C") : QStringLiteral("S"));
        return;
    }
    if (enter)
        return; // no default button to press
    QDialog::keyPressEvent(e);
}

} // namespace velda
