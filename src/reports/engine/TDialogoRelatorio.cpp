/*
 * Builds one report dialog page from its template and runs it for a report run. The constructor
 * makes a widget for each control at its template position, wraps it in a TControleDialogo (a
 * TListaMarcacaoDialogo for check lists), fills combo boxes and check lists from fixed items or
 * SQL, and publishes the page's script object and every control to the environment by name. The
 * aoMostrar, aoConfirmar and aoClicar scripts are compiled once into indices that the event code
 * later runs. Executar, Responder and the button handlers share m_resposta, which holds an answer
 * a script gave, so a script can confirm or cancel with or without the window on screen.
 */
#include "reports/engine/TDialogoRelatorio.h"

#include "data/TLista.h"
#include "reports/engine/TControleDialogo.h"
#include "reports/engine/TListaMarcacaoDialogo.h"
#include "ui/ExecucaoModal.h"
#include "ui/TFraCheckListBox.h"
#include "ui/TratamentoErros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// The script object is a child of the dialog, so Qt deletes it with the dialog; it keeps a
// reference back only to read the dialog and call Responder.
TDialogoScript::TDialogoScript(TDialogoRelatorio& dialogo) : QObject(&dialogo), m_dialogo(dialogo)
{
    setObjectName(dialogo.Modelo().Nome);
}

QString TDialogoScript::Nome() const
{
    return m_dialogo.Modelo().Nome;
}

QString TDialogoScript::Titulo() const
{
    return m_dialogo.windowTitle();
}

void TDialogoScript::DefinirTitulo(const QString& titulo)
{
    m_dialogo.setWindowTitle(titulo);
}

// Both answers go through Responder, which records the answer before closing, so Executar sees it
// even when aoMostrar answers before anything is shown.
void TDialogoScript::Confirmar()
{
    m_dialogo.Responder(true);
}

void TDialogoScript::Cancelar()
{
    m_dialogo.Responder(false);
}

TDialogoRelatorio::TDialogoRelatorio(const TDialogoModelo& modelo, IAmbienteDialogo& ambiente, QWidget* pai)
    : QDialog(pai), m_modelo(modelo), m_ambiente(ambiente)
{
    setObjectName(modelo.Nome);
    // An empty template title falls back to the report's name.
    setWindowTitle(modelo.Titulo.isEmpty() ? ambiente.NomeRelatorio() : modelo.Titulo);
    // Controls sit at the pixel positions of the template: the dialog does not resize.
    setFixedSize(modelo.Largura, modelo.Altura);
    m_script = new TDialogoScript(*this);
    // Location text passed with each compile and query so messages say which dialog and event
    // failed.
    const QString ondeDialogo = QStringLiteral("diálogo \"%1\"").arg(modelo.Nome);
    // Blank scripts leave the index at -1, which Executar reads as "no event".
    if (!modelo.AoMostrar.trimmed().isEmpty())
        m_aoMostrar = ambiente.CompilarScript(modelo.AoMostrar, ondeDialogo + QStringLiteral(", ao mostrar"));
    if (!modelo.AoConfirmar.trimmed().isEmpty())
        m_aoConfirmar
            = ambiente.CompilarScript(modelo.AoConfirmar, ondeDialogo + QStringLiteral(", ao confirmar"));
    // Published under the dialog's own name here; Executar publishes it again as `Dialogo`.
    ambiente.PublicarObjeto(modelo.Nome, m_script);

    for (const TControleDialogoModelo& c : m_modelo.Controles) {
        QWidget* widget = CriarWidget(c);
        widget->setObjectName(c.Nome);
        // The check list keeps the frame's own size; other controls their natural one.
        const QSize sugerido
            = c.Tipo == TTipoControleDialogo::ListaMarcacao ? widget->size() : widget->sizeHint();
        // A width or height of zero or less takes the suggested one: Largura 0 with a suggested
        // 80x22 gives width 80, while Altura 30 stays 30.
        widget->setGeometry(c.X, c.Y, c.Largura > 0 ? c.Largura : sugerido.width(),
            c.Altura > 0 ? c.Altura : sugerido.height());
        // The static_cast holds because CriarWidget makes a TFraCheckListBox for exactly this
        // kind.
        TControleDialogo* controle = c.Tipo == TTipoControleDialogo::ListaMarcacao
            ? new TListaMarcacaoDialogo(c, static_cast<TFraCheckListBox*>(widget), ambiente, this)
            : new TControleDialogo(c, widget, this);
        m_controles.append(controle);
        Preencher(*controle);
        ambiente.PublicarObjeto(c.Nome, controle);

        if (c.Tipo != TTipoControleDialogo::Botao)
            continue;
        auto* botao = static_cast<QPushButton*>(widget);
        // -1 marks a button with no click script.
        const int evento = c.AoClicar.trimmed().isEmpty()
            ? -1
            : ambiente.CompilarScript(c.AoClicar, Onde(c, modelo.Nome) + QStringLiteral(", ao clicar"));
        const TResultadoBotao resultado = c.Resultado;
        // m_resposta is cleared so only an answer given by this click's script counts; when the
        // script answered, Responder has already closed the dialog and the button's own result is
        // skipped. A button whose result is neither Ok nor Cancelar only runs its script.
        connect(botao, &QPushButton::clicked, this, Protegido(this, [this, evento, resultado] {
            m_resposta.reset();
            if (evento >= 0)
                m_ambiente.ExecutarScript(evento);
            if (m_resposta)
                return; // the script answered the dialog
            if (resultado == TResultadoBotao::Ok)
                accept();
            else if (resultado == TResultadoBotao::Cancelar)
                reject();
        }));
    }
    // Runs after every control exists, since tab order and label buddies link widgets to one
    // another.
    OrdenarTabulacao();
}

TDialogoRelatorio::~TDialogoRelatorio() = default;

QString TDialogoRelatorio::Onde(const TControleDialogoModelo& c, const QString& dialogo)
{
    return QStringLiteral("controle \"%1\" do diálogo \"%2\"").arg(c.Nome, dialogo);
}

// Every widget is a child of the dialog; a kind not handled below gets an empty QWidget.
QWidget* TDialogoRelatorio::CriarWidget(const TControleDialogoModelo& c)
{
    switch (c.Tipo) {
    case TTipoControleDialogo::Rotulo: {
        auto* rotulo = new QLabel(c.Texto, this);
        rotulo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return rotulo;
    }
    case TTipoControleDialogo::Texto:
        return new QLineEdit(this);
    case TTipoControleDialogo::Data: {
        // Date controls start at today; PreencherValoresIniciais may replace it.
        auto* data = new QDateEdit(QDate::currentDate(), this);
        data->setCalendarPopup(true);
        data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return data;
    }
    case TTipoControleDialogo::Combo:
        return new QComboBox(this);
    case TTipoControleDialogo::Caixa:
        return new QCheckBox(c.Texto, this);
    case TTipoControleDialogo::ListaMarcacao: {
        auto* frame = new TFraCheckListBox(this);
        // Enter belongs to the OK button, not to the frame's own buttons.
        frame->BtnMarcarTodos->setAutoDefault(false);
        frame->BtnDesmarcarTodos->setAutoDefault(false);
        return frame;
    }
    case TTipoControleDialogo::Botao: {
        // No button takes Enter by having focus; only the first Ok button becomes the default, and
        // m_ok stays on it if later Ok buttons follow.
        auto* botao = new QPushButton(c.Texto, this);
        botao->setAutoDefault(false);
        if (c.Resultado == TResultadoBotao::Ok && !m_ok) {
            m_ok = botao;
            botao->setDefault(true);
        }
        return botao;
    }
    }
    return new QWidget(this);
}

void TDialogoRelatorio::Preencher(TControleDialogo& controle)
{
    const TControleDialogoModelo& c = controle.Modelo();
    if (c.Tipo == TTipoControleDialogo::Combo) {
        auto* combo = static_cast<QComboBox*>(controle.Widget());
        const QStringList itens = c.Itens.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString& item : itens) {
            const qsizetype igual = item.indexOf(QLatin1Char('='));
            const QString texto = (igual < 0 ? item : item.left(igual)).trimmed();
            const QString valor = (igual < 0 ? item : item.mid(igual + 1)).trimmed();
            if (!texto.isEmpty())
                combo->addItem(texto, valor);
        }
        if (!c.Sql.trimmed().isEmpty()) {
            const TLinhasConsulta linhas = m_ambiente.Consultar(c.Sql, Onde(c, m_modelo.Nome));
            // SQL rows are added after the fixed items: column 0 is the value and column 1 the
            // caption when there are two or more columns, else column 0 is both.
            const int texto = linhas.Colunas.size() > 1 ? 1 : 0;
            for (const QVariantList& linha : linhas.Linhas)
                combo->addItem(TLista::ValorParaTexto(linha.value(texto)), linha.value(0));
        }
    } else if (c.Tipo == TTipoControleDialogo::ListaMarcacao && !c.Sql.trimmed().isEmpty()) {
        const TLinhasConsulta linhas = m_ambiente.Consultar(c.Sql, Onde(c, m_modelo.Nome));
        // Same column choice as the combo: value in column 0, caption in column 1 when present.
        static_cast<TListaMarcacaoDialogo&>(controle).Preencher(linhas, 0, linhas.Colunas.size() > 1 ? 1 : 0);
    }
}

void TDialogoRelatorio::OrdenarTabulacao()
{
    // Tab goes through the controls in the order the template lists them.
    QList<QWidget*> ordem;
    // Labels are left out of the tab chain; each one is held until the next non-label control
    // becomes its buddy. A label followed by another label, or last in the list, gets no buddy.
    QLabel* rotuloPendente = nullptr;
    for (TControleDialogo* controle : std::as_const(m_controles)) {
        QWidget* w = controle->Widget();
        if (auto* rotulo = qobject_cast<QLabel*>(w)) {
            rotuloPendente = rotulo;
            continue;
        }
        QWidget* primeiro = w;
        if (auto* frame = qobject_cast<TFraCheckListBox*>(w)) {
            // For a check list frame the list itself is the buddy, and the list and both frame
            // buttons join the chain in that order.
            primeiro = frame->ClbRegistroDescricao;
            ordem << frame->ClbRegistroDescricao << frame->BtnMarcarTodos << frame->BtnDesmarcarTodos;
        } else
            ordem << w;
        // A label with a mnemonic ("&Data inicial:") jumps to the control after it.
        if (rotuloPendente) {
            rotuloPendente->setBuddy(primeiro);
            rotuloPendente = nullptr;
        }
    }
    // Links each widget to the next, so Tab follows the list built above.
    for (qsizetype i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);
}

TControleDialogo* TDialogoRelatorio::Controle(const QString& nome) const
{
    // Case-insensitive linear search; with duplicate names the first control in template order
    // wins.
    for (TControleDialogo* controle : m_controles) {
        if (controle->Nome().compare(nome, Qt::CaseInsensitive) == 0)
            return controle;
    }
    return nullptr;
}

void TDialogoRelatorio::PreencherValoresIniciais()
{
    for (TControleDialogo* controle : std::as_const(m_controles)) {
        const TControleDialogoModelo& c = controle->Modelo();
        // A run parameter with the control's parameter name wins over the `valor` expression; a
        // control with neither keeps its widget default (today for dates, the first item for
        // combos).
        std::optional<QVariant> valor;
        if (!c.Parametro.isEmpty())
            valor = m_ambiente.Parametro(c.Parametro);
        if (!valor && !c.Valor.trimmed().isEmpty())
            valor = m_ambiente.AvaliarValor(c.Valor, c.Tipo == TTipoControleDialogo::Data,
                Onde(c, m_modelo.Nome) + QStringLiteral(", valor"));
        if (valor)
            controle->DefinirValor(*valor);
    }
}

void TDialogoRelatorio::Responder(bool ok)
{
    // The answer is recorded before done() so Executar and the button handler can tell a script's
    // answer from the dialog's own result.
    m_resposta = ok;
    done(ok ? Accepted : Rejected);
}

bool TDialogoRelatorio::Executar()
{
    m_resposta.reset();
    // Published on every run so `Dialogo` names this page while its events run, even when several
    // pages share the environment.
    m_ambiente.PublicarObjeto(QStringLiteral("Dialogo"), m_script);
    if (m_aoMostrar >= 0)
        m_ambiente.ExecutarScript(m_aoMostrar);
    for (TControleDialogo* controle : std::as_const(m_controles)) {
        if (auto* lista = qobject_cast<TListaMarcacaoDialogo*>(controle))
            lista->EsquecerMarcasPendentes();
    }
    bool ok = false;
    // An answer from aoMostrar skips the window entirely.
    if (m_resposta)
        ok = *m_resposta;
    else {
        const int resultado = ExecutarModal(*this);
        // An answer given by a button script wins; otherwise Accepted means OK, and Escape or
        // closing gives Rejected.
        ok = m_resposta ? *m_resposta : resultado == Accepted;
    }
    if (!ok)
        return false;
    if (m_aoConfirmar >= 0) {
        // Cleared so only an answer given inside aoConfirmar counts; only a Cancel there aborts,
        // and Confirmar or no answer keeps the run going.
        m_resposta.reset();
        m_ambiente.ExecutarScript(m_aoConfirmar);
        if (m_resposta && !*m_resposta)
            return false;
    }
    return true;
}

bool TDialogoRelatorio::TemValor(TTipoControleDialogo tipo)
{
    // Labels and buttons give no value; every other kind does.
    return tipo != TTipoControleDialogo::Rotulo && tipo != TTipoControleDialogo::Botao;
}

QList<QPair<QString, QVariant>> TDialogoRelatorio::Valores() const
{
    QList<QPair<QString, QVariant>> valores;
    // Template order is kept; two controls bound to the same parameter both appear.
    for (const TControleDialogo* controle : m_controles) {
        const TControleDialogoModelo& c = controle->Modelo();
        if (!c.Parametro.isEmpty() && TemValor(c.Tipo))
            valores.append({ c.Parametro, controle->Valor() });
    }
    return valores;
}

QVariant TDialogoRelatorio::ValorSemDialogo(
    const TControleDialogoModelo& c, IAmbienteDialogo& ambiente, const QString& dialogo)
{
    // The optional is empty when the run has no parameter of that name; text and combo values are
    // then passed on exactly as the caller gave them.
    if (const std::optional<QVariant> parametro = ambiente.Parametro(c.Parametro)) {
        // The caller's value as it gave it; dates, flags and id lists in the control's form.
        if (c.Tipo == TTipoControleDialogo::Data || c.Tipo == TTipoControleDialogo::Caixa
            || c.Tipo == TTipoControleDialogo::ListaMarcacao)
            return ValoresDialogo::Normalizar(c.Tipo, *parametro);
        return *parametro;
    }
    // No `valor`: Normalizar of a null value gives the kind's empty value.
    if (c.Valor.trimmed().isEmpty())
        return ValoresDialogo::Normalizar(c.Tipo, {});
    return ValoresDialogo::Normalizar(c.Tipo,
        ambiente.AvaliarValor(
            c.Valor, c.Tipo == TTipoControleDialogo::Data, Onde(c, dialogo) + QStringLiteral(", valor")));
}
