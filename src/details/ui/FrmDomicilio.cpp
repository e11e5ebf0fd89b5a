/*
 * Edits the one stored address of a record, picked by comCodigo_ and tipoDomicilio_, in a modal
 * dialog. The constructor builds the widgets and then loads the address, which puts the form in
 * ConDomicilio or SinDomicilio mode. The button column then drives accion: Alta or Modificar
 * switch to Edicion, and accepting or cancelling goes back to the mode before and reloads from the
 * database. The postal-code box is refilled for each chosen province and completes either from
 * digits or from locality letters through a popup. The Partido-Partida fields are tied to a "No
 * informa" box that fills them with zeros and clears them.
 */
#include "FrmDomicilio.h"

#include "forms/Formats.h"
#include "forms/General.h"
#include "forms/ui/Ayuda.h"
#include "forms/ui/ButtonColumn.h"
#include "forms/ui/Campos.h"
#include "forms/ui/FormLib.h"
#include "forms/ui/Icons.h"
#include "forms/ui/MsgLib.h"
#include "shell/Session.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace velda::detalle::ui {

namespace {
const QString kTagCampo = QStringLiteral("ENABLED=3;DEF=;");
// The Alta and Modificar buttons get these tags. cargo swaps the "Sin" pair for the "Con" pair
// when an address is stored, so which buttons show depends on whether the address exists as well
// as on the mode.
const QString kAltaSinDomicilio = QStringLiteral(";ACC=A;VISIBLE=0%1%2;");
const QString kModifSinDomicilio = QStringLiteral(";ACC=M;VISIBLE=%90%92;");
const QString kAltaConDomicilio = QStringLiteral(";ACC=A;VISIBLE=90%91%92;");
const QString kModifConDomicilio = QStringLiteral(";ACC=M;VISIBLE=%0%2;");
} // namespace

// Building and loading both run inside the try. An Error from either sets fallaCarga_ and leaves
// listo_ false, and the message is shown over the parent because this dialog is not on screen yet.
// Ejecutar then returns without opening it.
FrmDomicilio::FrmDomicilio(QWidget* parent, Session& s, int tipoDomicilio, int comCodigo, const QVariant& tipoDocume, const QVariant& cuit)
    : QDialog(parent), s_(s), tipoDomicilio_(tipoDomicilio), comCodigo_(comCodigo), tipoDocume_(tipoDocume), cuit_(cuit)
{
    setObjectName(QStringLiteral("FrmDomicilio"));
    setWindowTitle(QStringLiteral("Datos del Domicilio "));
    ayuda::asigno(this, ayuda::Tema::Domicilio);
    setScreenFrame(this);
    setWindowIcon(iconoLista());
    try {
        construyo();
        cargo();
        // listo_ is set only after both steps succeed. Until then the copy radio buttons, pasoFoco
        // and the manual-untick focus move do nothing, so the setChecked calls made while building
        // and loading never start a copy or move focus.
        listo_ = true;
    } catch (const Error& e) {
        fallaCarga_ = true;
        msg::plain(parent, e.message(), QStringLiteral("Error"));
    }
}

void FrmDomicilio::Ejecutar(QWidget* parent, Session& s, int tipoDomicilio, int comCodigo, const QVariant& tipoDocume, const QVariant& cuit)
{
    // The dialog lives on the stack for the length of exec. Nothing is shown when cargado()
    // reports a failed load.
    FrmDomicilio editor(parent, s, tipoDomicilio, comCodigo, tipoDocume, cuit);
    if (!editor.cargado())
        return;
    placeWindow(&editor, 2, 3);
    editor.exec();
}

void FrmDomicilio::construyo()
{
    auto* principal = new QHBoxLayout(this);
    auto* izquierda = new QVBoxLayout;
    principal->addLayout(izquierda, 1);
    fme_ = new QGroupBox(this);
    fme_->setObjectName(QStringLiteral("Fme_Domicilio"));
    auto* g = new QGridLayout(fme_);
    izquierda->addWidget(fme_);

    // Builds a bounded text field inside fme_ and gives it the shared field tag. numero does the
    // same for digit fields, with an optional mask.
    auto texto = [this](const QString& nombre, int largo) {
        ValidTextBox* e = campoTexto(fme_, nombre, largo);
        setTag(e, kTagCampo);
        return e;
    };
    auto numero = [this](const QString& nombre, int digitos, const QString& mascara = {}) {
        ValidTextBox* e = campoNumero(fme_, nombre, digitos, mascara);
        setTag(e, kTagCampo);
        return e;
    };
    // A number of value 0 empties these fields when they are left.
    auto vaciaEnCero = [](ValidTextBox* e) {
        // This runs on editingFinished, so it acts when the field is left or Enter is pressed, not
        // while typing. Blank text is skipped by the first test. Non-blank text that numeroInicial
        // reads as 0 is cleared.
        QObject::connect(e, &QLineEdit::editingFinished, e, [e] {
            if (!e->text().trimmed().isEmpty() && numeroInicial(e->text()) == 0)
                e->clear();
        });
    };

    calle_ = texto(QStringLiteral("VTB_Calle"), 40);
    nroCasa_ = numero(QStringLiteral("VTB_NroCasa"), 5, QStringLiteral("#####"));
    chkSNro_ = new QCheckBox(QStringLiteral("&S/N"), fme_);
    chkSNro_->setObjectName(QStringLiteral("Chk_SNro"));
    setTag(chkSNro_, kTagCampo);
    ruta_ = numero(QStringLiteral("VTB_Ruta"), 6, QStringLiteral("######"));
    km_ = texto(QStringLiteral("VTB_Km"), 6);
    km_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    torre_ = texto(QStringLiteral("VTB_Torre"), 3);
    piso_ = texto(QStringLiteral("VTB_Piso"), 3);
    depto_ = texto(QStringLiteral("VTB_Depto"), 4);
    manzana_ = texto(QStringLiteral("VTB_Manzana"), 3);
    provincia_ = new QComboBox(fme_);
    provincia_->setObjectName(QStringLiteral("Cbo_Provincia"));
    setTag(provincia_, QStringLiteral(";ENABLED=3;DEF=0;"));
    // Each item shows the province name and keeps its code as item data. provinciaElegida and
    // domicilioTipeado read that data, not the row.
    for (const auto& [codigo, nombre] : provinciasEditor(s_.db.aplicacion))
        provincia_->addItem(nombre, codigo);
    // The form starts with no province chosen. The currentIndexChanged connection is made further
    // down, so this line does not run provinciaElegida.
    provincia_->setCurrentIndex(-1);
    cPostal_ = new QComboBox(fme_);
    cPostal_->setObjectName(QStringLiteral("Cbo_CPostal"));
    cPostal_->setEditable(true);
    // NoInsert keeps typed text from ever becoming a new item. Removing the box's own completer
    // leaves completion to cpEditado and porLocalidad_ alone.
    cPostal_->setInsertPolicy(QComboBox::NoInsert);
    cPostal_->setCompleter(nullptr);
    // A code, or letters of its locality.
    cPostal_->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("([1-9][0-9]{0,7}|[^0-9]*)")), cPostal_));
    cPostal_->lineEdit()->setPlaceholderText(QStringLiteral("código o localidad"));
    // The filter lets eventFilter see Backspace and Delete before textEdited reaches cpEditado.
    cPostal_->lineEdit()->installEventFilter(this);
    cPostal_->setMinimumContentsLength(18);
    localidades_ = new QStringListModel(this);
    // The completer lists the entries in localidades_. It is bound with setWidget rather than set
    // as the line edit's completer, so it shows only when cpEditado calls complete().
    porLocalidad_ = new QCompleter(localidades_, this);
    porLocalidad_->setCompletionMode(QCompleter::UnfilteredPopupCompletion); // the core chose the rows
    // The first row is already highlighted: Down past the last must not leave none,
    // or Enter would choose nothing.
    porLocalidad_->setWrapAround(false);
    porLocalidad_->setWidget(cPostal_->lineEdit());
    setTag(cPostal_, QStringLiteral("ENABLED=3;DEF=-1;"));
    localidad_ = texto(QStringLiteral("VTB_Localidad"), 40);
    localidad_->setUpperCase(true);
    telPref_ = numero(QStringLiteral("VTB_TelPref"), 5);
    telNro_ = numero(QStringLiteral("VTB_TelNro"), 10);
    vaciaEnCero(telNro_);
    faxPref_ = numero(QStringLiteral("VTB_FaxPref"), 5);
    faxNro_ = numero(QStringLiteral("VTB_FaxNro"), 10);
    vaciaEnCero(faxNro_);
    mail_ = texto(QStringLiteral("VTB_Mail"), 40);
    observacion_ = new QPlainTextEdit(fme_);
    observacion_->setObjectName(QStringLiteral("Txt_Observacion"));
    observacion_->setTabChangesFocus(true);
    // The box is fixed at about two text lines plus a margin. Tab moves focus instead of inserting
    // a tab.
    observacion_->setFixedHeight(observacion_->fontMetrics().height() * 2 + 14);
    setTag(observacion_, kTagCampo);
    lblObservacion_ = new QLabel(fme_);
    lblObservacion_->setObjectName(QStringLiteral("lblObservacionCuenta"));
    // The tooltip and the label both use kLargoObservacion, the same cap the textChanged filter
    // enforces.
    lblObservacion_->setToolTip(QStringLiteral("Caracteres escritos de los %1 que admite el campo").arg(kLargoObservacion));
    partido_ = numero(QStringLiteral("Vtb_Partido"), 3);
    partida_ = numero(QStringLiteral("Vtb_Partida"), 6);
    digito_ = numero(QStringLiteral("Vtb_Digito"), 1);
    chkNoInforma_ = new QCheckBox(QStringLiteral("No informa Partido-Partida"), fme_);
    chkNoInforma_->setObjectName(QStringLiteral("chkInformaPdoPda"));
    setTag(chkNoInforma_, QStringLiteral("ENABLED=3;DEF=0;"));

    agregoCampo(g, 0, 0, QStringLiteral("&Calle:"), calle_, 5);
    agregoCampo(g, 0, 6, QStringLiteral("&Número:"), nroCasa_);
    g->addWidget(chkSNro_, 0, 8);
    agregoCampo(g, 1, 0, QStringLiteral("&Ruta:"), ruta_);
    agregoCampo(g, 1, 2, QStringLiteral("&Km:"), km_);
    agregoCampo(g, 2, 0, QStringLiteral("&Torre:"), torre_);
    agregoCampo(g, 2, 2, QStringLiteral("P&iso:"), piso_);
    agregoCampo(g, 2, 4, QStringLiteral("&Dpto.:"), depto_);
    agregoCampo(g, 2, 6, QStringLiteral("&Manzana:"), manzana_);
    agregoCampo(g, 3, 0, QStringLiteral("Provincia:"), provincia_, 3);
    agregoCampo(g, 3, 4, QStringLiteral("C.P&ostal:"), cPostal_, 4);
    agregoCampo(g, 4, 0, QStringLiteral("&Localidad:"), localidad_, 7);
    // A phone number: its prefix, a dash, the number.
    const auto telefono = [this](QWidget* prefijo, QWidget* numero) {
        auto* l = new QHBoxLayout;
        l->addWidget(prefijo, 1);
        l->addWidget(new QLabel(QStringLiteral("-"), fme_));
        l->addWidget(numero, 2);
        return l;
    };
    g->addWidget(etiqueta(QStringLiteral("Telé&fono:"), telPref_, fme_), 5, 0);
    g->addLayout(telefono(telPref_, telNro_), 5, 1, 1, 3);
    g->addWidget(etiqueta(QStringLiteral("Fa&x:"), faxPref_, fme_), 5, 4, Qt::AlignRight);
    g->addLayout(telefono(faxPref_, faxNro_), 5, 5, 1, 3);
    agregoCampo(g, 6, 0, QStringLiteral("&E-Mail:"), mail_, 7);
    g->addWidget(etiqueta(QStringLiteral("O&bservaciones:"), observacion_, fme_), 7, 0, Qt::AlignTop);
    g->addWidget(observacion_, 7, 1, 1, 6);
    g->addWidget(lblObservacion_, 7, 7, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
    QLabel* lPdo = agregoCampo(g, 8, 0, QStringLiteral("Parti&do:"), partido_);
    QLabel* lPda = agregoCampo(g, 8, 2, QStringLiteral("Partid&a:"), partida_);
    QLabel* lDig = agregoCampo(g, 8, 4, QStringLiteral("&Dígito:"), digito_);
    g->addWidget(chkNoInforma_, 8, 6, 1, 3);
    // These six widgets are shown or hidden together by provinciaElegida: they are visible only
    // when the chosen province's code is 2.
    pdoPda_ = {lPdo, partido_, lPda, partida_, lDig, digito_};
    // The short fields get a minimum width so their masked values stay readable when the grid is
    // narrow.
    for (QWidget* w :
         {static_cast<QWidget*>(nroCasa_), static_cast<QWidget*>(ruta_), static_cast<QWidget*>(km_), static_cast<QWidget*>(torre_),
          static_cast<QWidget*>(piso_), static_cast<QWidget*>(depto_), static_cast<QWidget*>(manzana_), static_cast<QWidget*>(partido_),
          static_cast<QWidget*>(partida_), static_cast<QWidget*>(digito_), static_cast<QWidget*>(cPostal_)})
        w->setMinimumWidth(70);
    // Columns 1 and 5 take the extra width: the first field column and the one that starts the fax
    // number.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(5, 1);

    fmeCopiar_ = new QGroupBox(QStringLiteral("Copia ultimo domicilio declarado para este cliente "), this);
    fmeCopiar_->setObjectName(QStringLiteral("fme_CopiarDomicilio"));
    setTag(fmeCopiar_, QStringLiteral("ENABLED=3;"));
    auto* copia = new QHBoxLayout(fmeCopiar_);
    optSi_ = new QRadioButton(QStringLiteral("Si"), fmeCopiar_);
    optSi_->setObjectName(QStringLiteral("optCopiarDomicilio0"));
    optNo_ = new QRadioButton(QStringLiteral("No"), fmeCopiar_);
    optNo_->setObjectName(QStringLiteral("optCopiarDomicilio1"));
    // "No" starts ticked. listo_ is still false here, so this raises no copy.
    optNo_->setChecked(true);
    copia->addWidget(optSi_);
    copia->addWidget(optNo_);
    copia->addStretch(1);
    izquierda->addWidget(fmeCopiar_);
    izquierda->addStretch(1);

    cmdMant_ = new ButtonColumn(this);
    cmdMant_->setObjectName(QStringLiteral("Cmdmant"));
    cmdMant_->addButton(QStringLiteral("Alta"), kAltaSinDomicilio, QStringLiteral("Ingresar Domicilio"));
    cmdMant_->addButton(QStringLiteral("Modificar"), kModifSinDomicilio, QStringLiteral("Modificar Domicilio"));
    cmdMant_->addButton(QStringLiteral("Acep"), QStringLiteral(";ACC=O;VISIBLE=3;"), QStringLiteral("Aceptar"));
    cmdMant_->addButton(QStringLiteral("Canc"), QStringLiteral("3;ACC=C;VISIBLE=3;"), QStringLiteral("Cancelar"));
    cmdMant_->addButton(QStringLiteral("Salir"), QStringLiteral(";ACC=S;VISIBLE=0%1%2%4;"));
    principal->addWidget(cmdMant_);

    // Yard addresses offer the copy and "not informed"; works do not.
    fmeCopiar_->setVisible(tipoDomicilio_ == 1);
    chkNoInforma_->setVisible(tipoDomicilio_ == 1);

    connect(cmdMant_, &ButtonColumn::action, this, &FrmDomicilio::accion);
    // Any province change, whether by the user or by code, runs provinciaElegida, which also wipes
    // the postal code and the locality.
    connect(provincia_, &QComboBox::currentIndexChanged, this, [this] { provinciaElegida(); });
    connect(cPostal_->lineEdit(), &QLineEdit::textEdited, this, &FrmDomicilio::cpEditado);
    // activated fires only when the user picks a row from the drop-down. The row is remembered for
    // acepto, and the locality is filled only if it is empty.
    connect(cPostal_, &QComboBox::activated, this, [this](int i) {
        ultimoCp_ = i;
        cpElegido(i);
    });
    // A row picked from the locality popup carries the same texto() as the box's items, so
    // findText finds its row. Because the row was found by its locality, that locality overwrites
    // whatever was typed.
    connect(porLocalidad_, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& texto) {
        const int i = cPostal_->findText(texto);
        {
            // The blocker keeps this index change from emitting the box's own signals while the
            // text is being set by hand.
            const QSignalBlocker b(cPostal_);
            cPostal_->setCurrentIndex(i);
        }
        cPostal_->setEditText(texto);
        // Putting the cursor at 0 shows the start of the item text, the code, rather than its end.
        cPostal_->lineEdit()->setCursorPosition(0);
        ultimoCp_ = i;
        cpElegido(i, true); // found by its locality: that is the locality
    });
    connect(chkNoInforma_, &QCheckBox::toggled, this, &FrmDomicilio::noInformaCambiado);
    connect(nroCasa_, &QLineEdit::textChanged, this, &FrmDomicilio::numeroCambiado);
    vaciaEnCero(km_);
    // For yard addresses (tipoDomicilio_ 1), leaving the Dígito with all three fields read as not
    // informed ticks the box again.
    connect(digito_, &QLineEdit::editingFinished, this, [this] {
        if (tipoDomicilio_ == 1 && pdoPdaNoInformado(domicilioTipeado()))
            chkNoInforma_->setChecked(true);
    });
    for (ValidTextBox* e : {partido_, partida_, digito_})
        connect(e, &QLineEdit::textEdited, this, [this, e] { pdoPdaTipeado(e); });
    // These connections are made after the pdoPdaTipeado ones, so for a single keystroke the box
    // is unticked first and focus may move afterwards. pasoFoco tells the two fields apart by
    // sender().
    connect(partido_, &QLineEdit::textEdited, this, [this] { pasoFoco(); });
    connect(partida_, &QLineEdit::textEdited, this, [this] { pasoFoco(); });
    // setPlainText below raises textChanged again, and filtrandoObs_ turns that nested call away.
    // Each character goes through filtroNombre: a result of 0 drops it, and any other result
    // replaces it. The text is then cut to kLargoObservacion, so a paste over the limit keeps only
    // its first characters. The cursor is put back at the end after the rewrite.
    connect(observacion_, &QPlainTextEdit::textChanged, this, [this] {
        if (filtrandoObs_)
            return;
        const QString t = observacion_->toPlainText();
        QString f;
        for (QChar ch : t)
            if (const int c = filtroNombre(ch.unicode()))
                f += QChar(char16_t(c));
        f = f.left(kLargoObservacion);
        if (f != t) {
            filtrandoObs_ = true;
            observacion_->setPlainText(f);
            observacion_->moveCursor(QTextCursor::End);
            filtrandoObs_ = false;
        }
        cuentoObservacion();
    });
    cuentoObservacion();
    // toggled fires for both radio buttons on every change. Testing `on` makes a single change run
    // copioDomicilio once.
    connect(optSi_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && listo_)
            copioDomicilio(true);
    });
    connect(optNo_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && listo_)
            copioDomicilio(false);
    });
}

// acepto uses this to focus the field that chequeoDomicilio names. Any Campo without a case here
// gives nullptr, and no field is focused.
QWidget* FrmDomicilio::control(Campo campo) const
{
    switch (campo) {
    case Campo::Calle:
        return calle_;
    case Campo::Numero:
        return nroCasa_;
    case Campo::Ruta:
        return ruta_;
    case Campo::Km:
        return km_;
    case Campo::Torre:
        return torre_;
    case Campo::Piso:
        return piso_;
    case Campo::Depto:
        return depto_;
    case Campo::Manzana:
        return manzana_;
    case Campo::CPostal:
        return cPostal_;
    case Campo::Localidad:
        return localidad_;
    case Campo::TelPref:
        return telPref_;
    case Campo::TelNro:
        return telNro_;
    case Campo::FaxPref:
        return faxPref_;
    case Campo::FaxNro:
        return faxNro_;
    case Campo::Email:
        return mail_;
    case Campo::Observacion:
        return observacion_;
    case Campo::Partido:
        return partido_;
    case Campo::Partida:
        return partida_;
    case Campo::Digito:
        return digito_;
    default:
        return nullptr;
    }
}

void FrmDomicilio::aplicoModo()
{
    applyMode(this, int(modo_));
}

void FrmDomicilio::pasoFoco()
{
    // Focus moves only while editing and after the first load.
    if (!listo_ || modo_ != Modo::Edicion)
        return;
    // Only the key that completes the field moves on: a digit typed in front of
    // others must stay where it was typed, and the next field takes the next key.
    auto completo = [](ValidTextBox* e, int largo) {
        const QString t = e->text();
        // For example, partido "123" typed with the cursor ending at 3 is complete. A value
        // numeroInicial reads as 0, or a digit inserted before the end, leaves focus where it is.
        return t.size() == largo && e->cursorPosition() == largo && numeroInicial(t) != 0;
    };
    ValidTextBox* siguiente = nullptr;
    // The next field must be visible, which holds only for province code 2. Otherwise focus stays
    // put.
    if (sender() == partido_ && completo(partido_, 3) && partida_->isVisible())
        siguiente = partida_;
    else if (sender() == partida_ && completo(partida_, 6) && digito_->isVisible())
        siguiente = digito_;
    if (siguiente) {
        siguiente->setFocus(Qt::OtherFocusReason);
        // The next field's text is selected, so the following keystroke replaces it.
        siguiente->selectAll();
    }
}

void FrmDomicilio::provinciaElegida()
{
    const int idx = provincia_->currentIndex();
    // The postal code and locality are wiped even when no province is left. A caller that restores
    // a code must do it after this call.
    cPostal_->clear();
    cPostal_->setEditText(QString());
    ultimoCp_ = -1;
    localidad_->clear();
    if (idx < 0)
        return;
    const int codigo = provincia_->itemData(idx).toInt();
    for (QWidget* w : pdoPda_)
        w->setVisible(codigo == 2);
    if (tipoDomicilio_ == 1 && codigo != 2) {
        partido_->clear();
        partida_->clear();
        digito_->clear();
    }
    // codigos_ and the box's items are filled in the same order, so box row i is always
    // codigos_[i]. cpElegido and cpEditado index codigos_ by the box row on that basis.
    codigos_ = codigosPostalesConLocalidad(s_.db.aplicacion, codigo);
    for (const CodigoPostal& c : codigos_)
        cPostal_->addItem(c.texto(), c.codigo);
    cPostal_->setCurrentIndex(-1);
    cPostal_->setEditText(QString());
}

bool FrmDomicilio::eventFilter(QObject* o, QEvent* e)
{
    if (o == cPostal_->lineEdit() && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // borrando_ holds until cpEditado resets it. The event is still passed on, so the key
        // reaches the edit.
        borrando_ = k == Qt::Key_Backspace || k == Qt::Key_Delete;
    }
    return QDialog::eventFilter(o, e);
}

void FrmDomicilio::cpEditado(const QString& texto)
{
    // completando_ turns away a nested call while this one changes the box.
    if (completando_)
        return;
    completando_ = true;
    int idx = -1;
    // While deleting, only an exact item match counts, so deleted characters are not completed
    // back. Otherwise completoCodigo picks a row of codigos_ for the typed text.
    if (borrando_)
        idx = cPostal_->findText(texto);
    else
        idx = completoCodigo(codigos_, texto);
    QLineEdit* le = cPostal_->lineEdit();
    // The validator allows either digits or non-digits, never both, and tipeaCodigo tells which
    // one the text is.
    if (!tipeaCodigo(texto)) {
        // Letters: the codes of the localities they match, in a list below the
        // box; until one is chosen the first stands for them.
        QStringList textos;
        for (int i : codigosDeLocalidad(codigos_, texto))
            textos << codigos_[size_t(i)].texto();
        localidades_->setStringList(textos);
        if (!textos.isEmpty() && !borrando_) {
            porLocalidad_->complete();
            // The first row is highlighted, so Enter picks it without moving down.
            porLocalidad_->popup()->setCurrentIndex(porLocalidad_->completionModel()->index(0, 0));
        } else {
            porLocalidad_->popup()->hide();
        }
        // For letters, ultimoCp_ takes idx as it stands, which is -1 when the text matches no
        // item.
        ultimoCp_ = idx;
    } else if (idx >= 0) {
        porLocalidad_->popup()->hide();
        const QString item = cPostal_->itemText(idx);
        const QSignalBlocker b(cPostal_);
        cPostal_->setCurrentIndex(idx);
        le->setText(item);
        // Typing on replaces the completed part.
        le->setSelection(int(item.size()), int(texto.size()) - int(item.size()));
        ultimoCp_ = idx;
    } else {
        // Digits that match no code forget the earlier choice and empty the locality, which was
        // tied to it.
        ultimoCp_ = -1;
        localidad_->clear();
    }
    borrando_ = false;
    completando_ = false;
}

void FrmDomicilio::cpElegido(int fila, bool reemplazo)
{
    // Out-of-range rows, such as -1, are ignored. The locality is trimmed and cut to 40, the
    // length of its field.
    if (fila >= 0 && fila < int(codigos_.size()) && (reemplazo || localidad_->text().trimmed().isEmpty()))
        localidad_->setText(codigos_[size_t(fila)].localidad.trimmed().left(40));
}

void FrmDomicilio::cuentoObservacion()
{
    // For example, 12 characters typed give "12/" followed by kLargoObservacion.
    lblObservacion_->setText(QStringLiteral("%1/%2").arg(observacion_->toPlainText().size()).arg(kLargoObservacion));
}

void FrmDomicilio::noInformaCambiado(bool tildado)
{
    if (tildado) {
        // Ticking fills the zeros that pdoPdaNoInformado reads as not informed, so the box and the
        // fields stay in step.
        partido_->setText(QStringLiteral("000"));
        partida_->setText(QStringLiteral("000000"));
        digito_->setText(QStringLiteral("0"));
    } else {
        // The field the user is typing in (tipeando_) keeps its text. The other two lose the
        // filled-in zeros.
        for (ValidTextBox* e : {partido_, partida_, digito_})
            if (e != tipeando_)
                e->clear();
        // Focus goes to Partido only when the user unticks the box by hand while editing.
        // Unticking caused by typing leaves focus in the field being typed.
        if (listo_ && modo_ == Modo::Edicion && !tipeando_)
            partido_->setFocus();
    }
}

// Typing into the Partido-Partida informs it: the box is unticked at once, the
// zeros it had filled in go, and what the user is typing stays where it is.
void FrmDomicilio::pdoPdaTipeado(QLineEdit* campo)
{
    if (!chkNoInforma_->isChecked())
        return;
    // tipeando_ is set only around setChecked, because toggled runs noInformaCambiado
    // synchronously and it needs to know which field to spare.
    tipeando_ = campo;
    chkNoInforma_->setChecked(false);
    tipeando_ = nullptr;
}

void FrmDomicilio::numeroCambiado()
{
    // A number above 0 unticks and locks S/N. In ConDomicilio mode an empty number changes
    // nothing. In other modes S/N is given back its mode tag and is enabled only while editing.
    if (numeroInicial(nroCasa_->text()) > 0) {
        chkSNro_->setChecked(false);
        chkSNro_->setEnabled(false);
        setTag(chkSNro_, QStringLiteral("Enabled=;")); // mode changes leave it disabled
    } else if (modo_ != Modo::ConDomicilio) {
        setTag(chkSNro_, QStringLiteral("Enabled=3;"));
        chkSNro_->setEnabled(modo_ == Modo::Edicion);
    }
}

void FrmDomicilio::limpioCampos(bool conProvincia)
{
    clearFrame(fme_);
    // Calling provinciaElegida directly also covers an index that was already -1, where no change
    // signal would fire. It empties codigos_ and hides the Partido-Partida fields.
    if (!conProvincia) {
        provincia_->setCurrentIndex(-1);
        provinciaElegida();
    }
    cPostal_->setCurrentIndex(-1);
    cPostal_->setEditText(QString());
    ultimoCp_ = -1;
}

void FrmDomicilio::muestroCampos(const Domicilio& d)
{
    calle_->setText(d.calle);
    nroCasa_->setText(d.numero);
    ruta_->setText(d.ruta);
    km_->setText(d.km);
    torre_->setText(d.torre);
    piso_->setText(d.piso);
    depto_->setText(d.depto);
    manzana_->setText(d.manzana);
    chkSNro_->setChecked(d.sinNumero);
    telPref_->setText(d.telPref);
    telNro_->setText(d.telNro);
    faxPref_->setText(d.faxPref);
    faxNro_->setText(d.faxNro);
    mail_->setText(d.email);
    observacion_->setPlainText(d.observacion);
    {
        // The province is set with signals blocked, and provinciaElegida then runs exactly once,
        // refilling codigos_ before the code is looked up.
        const QSignalBlocker b(provincia_);
        provincia_->setCurrentIndex(d.provincia ? findComboItem(provincia_, *d.provincia) : -1);
    }
    provinciaElegida();
    // A code that is not in the chosen province's list gives -1, and the box is left blank.
    const int cp = cPostal_->findData(d.cPostal.toInt());
    cPostal_->setCurrentIndex(cp);
    if (cp < 0)
        cPostal_->setEditText(QString());
    cPostal_->lineEdit()->setCursorPosition(0); // the code in sight, before its locality
    ultimoCp_ = cp;
    // The locality is set after provinciaElegida, which would otherwise clear it.
    localidad_->setText(d.localidad);
    {
        // The box is unticked without running noInformaCambiado, so the fields are not cleared and
        // focus does not move. cargo and copioDomicilio tick it again if the loaded values call
        // for it.
        const QSignalBlocker b(chkNoInforma_);
        chkNoInforma_->setChecked(false);
    }
    partido_->setText(d.partido);
    partida_->setText(d.partida);
    digito_->setText(d.digito);
}

Domicilio FrmDomicilio::domicilioTipeado() const
{
    Domicilio d;
    d.calle = calle_->text();
    d.numero = nroCasa_->text();
    d.sinNumero = chkSNro_->isChecked();
    d.ruta = ruta_->text();
    d.km = km_->text();
    d.torre = torre_->text();
    d.piso = piso_->text();
    d.depto = depto_->text();
    d.manzana = manzana_->text();
    // With no province chosen, d.provincia is left unset.
    if (provincia_->currentIndex() >= 0)
        d.provincia = provincia_->currentData().toInt();
    // The code is taken from the visible text through codigos_, not from the box's current index.
    d.cPostal = codigoDeTexto(codigos_, cPostal_->currentText());
    d.localidad = localidad_->text();
    d.telPref = telPref_->text();
    d.telNro = telNro_->text();
    d.faxPref = faxPref_->text();
    d.faxNro = faxNro_->text();
    d.email = mail_->text();
    d.observacion = observacion_->toPlainText();
    d.partido = partido_->text();
    d.partida = partida_->text();
    d.digito = digito_->text();
    return d;
}

void FrmDomicilio::cargo()
{
    // The box is unticked before loading, so the check at the end starts from a known state.
    chkNoInforma_->setChecked(false);
    // An Error from these reads is not caught in this method. In the constructor the try there
    // catches it.
    const auto d = leoDomicilio(s_.db.aplicacion, s_.current, comCodigo_, tipoDomicilio_);
    if (!d) {
        if (tipoDomicilio_ == 1)
            fmeCopiar_->setVisible(registrosDelComprador(s_.db.aplicacion, s_.current, tipoDocume_, cuit_) > 1);
        setTag(cmdMant_->button(0), kAltaSinDomicilio);
        setTag(cmdMant_->button(1), kModifSinDomicilio);
        limpioCampos(false);
        modo_ = Modo::SinDomicilio;
    } else {
        existe_ = true;
        fmeCopiar_->setVisible(false);
        setTag(cmdMant_->button(0), kAltaConDomicilio);
        setTag(cmdMant_->button(1), kModifConDomicilio);
        muestroCampos(*d);
        modo_ = Modo::ConDomicilio;
    }
    // Stored or empty, fields that read as not informed tick the box.
    if (pdoPdaNoInformado(domicilioTipeado()))
        chkNoInforma_->setChecked(true);
    aplicoModo();
}

void FrmDomicilio::copioDomicilio(bool si)
{
    std::optional<Domicilio> d;
    try {
        if (si)
            d = ultimoDomicilioComprador(s_.db.aplicacion, s_.current, tipoDomicilio_, tipoDocume_, cuit_, comCodigo_);
    } catch (const Error& e) {
        msg::showError(this, e.message());
        return;
    }
    if (d)
        muestroCampos(*d);
    else
        limpioCampos(modo_ == Modo::Edicion); // while entering, the province stays chosen so a code can be typed
    if (pdoPdaNoInformado(domicilioTipeado()))
        chkNoInforma_->setChecked(true);
}

void FrmDomicilio::accion(const QString& acc)
{
    if (acc == u"A") {
        // The current mode is kept so that accepting or cancelling returns to it.
        modoAnterior_ = modo_;
        modo_ = Modo::Edicion;
        aplicoModo();
        // With true, limpioCampos does not reset the province itself.
        limpioCampos(true);
        chkSNro_->setChecked(false);
        {
            // "No" is re-ticked without signals, so starting a new address does not trigger a
            // copy.
            const QSignalBlocker b(optNo_);
            optNo_->setChecked(true);
        }
        // A new address starts as "not informed" (000 / 000000 / 0).
        if (pdoPdaNoInformado(domicilioTipeado()))
            chkNoInforma_->setChecked(true);
        calle_->setFocus();
    } else if (acc == u"M") {
        modoAnterior_ = modo_;
        modo_ = Modo::Edicion;
        aplicoModo();
        // This sets the S/N box for the number already shown now that the mode is Edicion.
        numeroCambiado();
        calle_->setFocus();
    } else if (acc == u"O") {
        if (acepto()) {
            existe_ = true;
            modo_ = modoAnterior_;
            aplicoModo();
            // After a save, the form reloads from the database, so the buttons' tags and the
            // fields match the stored row.
            cargo();
        }
    } else if (acc == u"C") {
        modo_ = modoAnterior_;
        aplicoModo();
        // Cancelling drops the edits by reading the stored address again.
        cargo();
    } else if (acc == u"S") {
        QDialog::done(QDialog::Accepted);
    }
}

bool FrmDomicilio::acepto()
{
    QStringList items;
    QList<int> codigos;
    // The item texts and codes are gathered so the typed text can be compared with them, and so
    // chequeoDomicilio gets the province's codes.
    for (int i = 0; i < cPostal_->count(); ++i) {
        items << cPostal_->itemText(i);
        codigos << cPostal_->itemData(i).toInt();
    }
    // If the visible text is not exactly an item, for example letters or a partly completed code,
    // the last row chosen is restored and fills an empty locality.
    if (!items.contains(cPostal_->currentText()) && ultimoCp_ >= 0 && ultimoCp_ < items.size()) {
        cPostal_->setCurrentIndex(ultimoCp_);
        cpElegido(ultimoCp_);
    }
    const Domicilio d = domicilioTipeado();
    // A failed check names a field when it can. Its control is focused and the form stays in
    // Edicion.
    if (const auto f = chequeoDomicilio(d, codigos, tipoDomicilio_)) {
        QWidget* w = f->campo ? control(*f->campo) : nullptr;
        msg::showInfo(this, f->mensaje, w);
        focusControl(w);
        return false;
    }
    try {
        // If saving fails, two messages are shown, focus goes to Calle, and the form stays in
        // Edicion with what was typed.
        guardoDomicilio(s_.db.aplicacion, s_.current, comCodigo_, tipoDomicilio_, d);
    } catch (const Error& e) {
        msg::showError(this, e.message());
        msg::showInfo(this, QStringLiteral("No se pudo guardar los datos del Domicilio!"), calle_);
        focusControl(calle_);
        return false;
    }
    return true;
}

void FrmDomicilio::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (modo_ == Modo::Edicion) {
            // The focused line edit is made to emit editingFinished, so its handlers, such as
            // clearing zeros or ticking "No informa", act before the save.
            if (auto* line = qobject_cast<QLineEdit*>(focusWidget()))
                emit line->editingFinished();
            accion(QStringLiteral("O"));
        }
        // Outside Edicion, Enter is swallowed, so it never triggers a default button or closes the
        // dialog.
        return;
    }
    QDialog::keyPressEvent(e);
}

void FrmDomicilio::reject()
{
    // Escape and the close box cancel an edit in progress. Otherwise they leave through Salir.
    accion(modo_ == Modo::Edicion ? QStringLiteral("C") : QStringLiteral("S"));
}

} // namespace velda::detalle::ui
