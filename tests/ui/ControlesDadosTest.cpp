/*
 * Tests data-aware controls (edit, number, date, memo, check boxes, combo and lookup combo) and
 * the form builder against in-memory datasets. The fixture fills a product dataset with two rows
 * and a group list with three, binds one control of each kind to a field through fonte, and
 * collects errors the handler reports. The helpers send real key and focus events, so values
 * travel as a user would send them. Typed text stays in the control and is written to the field on
 * Post, on leaving the control or through GravarTextoPendente, while combos and check boxes write
 * at once.
 */
#include "ui/ControlesDados.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "ui/TConstrutorFormulario.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

const QString kCodigo = QStringLiteral("Codigo");
const QString kNome = QStringLiteral("Nome");
const QString kValor = QStringLiteral("Valor");
const QString kData = QStringLiteral("Data");
const QString kAtivo = QStringLiteral("Ativo");
const QString kSituacao = QStringLiteral("Situacao");
const QString kTipo = QStringLiteral("Tipo");
const QString kObs = QStringLiteral("Obs");
const QString kIdGrupo = QStringLiteral("IdGrupo");

// Dereferences the parse result unchecked, so it is only used with texts that parse, such as
// "1234,5" or "-12,3".
Money Valor(const char* texto)
{
    return *Money::DeTextoBrasileiro(QString::fromUtf8(texto));
}

/// Sends what a user does to leave a control with Tab.
void SairDoControle(QWidget* controle)
{
    // A Tab focus-out is what makes a control write its pending text, or report it as invalid.
    QFocusEvent evento(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(controle, &evento);
}

/// Types text key by key (QTest::keyClicks only knows ASCII; names here have accents).
void Digitar(QWidget* controle, const QString& texto)
{
    for (const QChar ch : texto) {
        // The key code is the upper-case code point and the event text is the character itself.
        // For example 'ç' sends key 0xC7 with text "ç", so accented letters reach the control
        // intact.
        const int tecla = ch.toUpper().unicode();
        QKeyEvent pressionar(QEvent::KeyPress, tecla, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(controle, &pressionar);
        QKeyEvent soltar(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(controle, &soltar);
    }
}

void SelecionarTudo(QWidget* controle)
{
    // Ctrl+A selects everything so the typed text replaces the value. The typing test also checks
    // that selecting alone does not start editing.
    QTest::keyClick(controle, Qt::Key_A, Qt::ControlModifier);
}

/// Two tables: products (with a group key) and their groups, plus every kind of control.
class ControlesDados : public ::testing::Test
{
public:
    void SetUp() override
    {
        dts.AddField(kCodigo, TFieldType::ftInteger);
        // The length 10 becomes the edit's maxLength.
        dts.AddField(kNome, TFieldType::ftString, 10);
        // The value keeps 2 decimals and the display format applies only while browsing. So 1234,5
        // shows as "1.234,50" in browse and "1234,50" in edit.
        TField* valor = dts.AddField(kValor, TFieldType::ftBCD);
        valor->SetDecimais(2);
        valor->SetDisplayFormat(QStringLiteral("#,##0.00"));
        dts.AddField(kData, TFieldType::ftDate);
        dts.AddField(kAtivo, TFieldType::ftBoolean);
        dts.AddField(kSituacao, TFieldType::ftString, 1);
        dts.AddField(kTipo, TFieldType::ftString, 1);
        dts.AddField(kObs, TFieldType::ftMemo);
        dts.AddField(kIdGrupo, TFieldType::ftInteger);
        dts.CreateDataSet();
        struct Linha
        {
            int codigo;
            const char* nome;
            const char* valor;
            QDate data;
            bool ativo;
            const char* situacao;
            const char* tipo;
            const char* obs;
            QVariant grupo;
        };
        // The second row leaves the date and group null, so the controls' empty display is tested
        // too. A null date shows "//" and a null group shows an empty text.
        const Linha linhas[] = {
            { 1, "Suco", "1234,5", QDate(2025, 3, 9), true, "S", "P", "gelado", 2 },
            { 2, "Pão", "3", QDate(), false, "N", "S", "", QVariant() },
        };
        for (const Linha& l : linhas) {
            dts.Append();
            dts.FieldByName(kCodigo)->SetValue(l.codigo);
            dts.FieldByName(kNome)->SetValue(QString::fromUtf8(l.nome));
            // The value is set from Brazilian text, with a comma as the decimal separator.
            dts.FieldByName(kValor)->SetText(QString::fromUtf8(l.valor));
            dts.FieldByName(kData)->SetValue(l.data.isValid() ? QVariant(l.data) : QVariant());
            dts.FieldByName(kAtivo)->SetValue(l.ativo);
            dts.FieldByName(kSituacao)->SetValue(QString::fromUtf8(l.situacao));
            dts.FieldByName(kTipo)->SetValue(QString::fromUtf8(l.tipo));
            dts.FieldByName(kObs)->SetText(QString::fromUtf8(l.obs));
            dts.FieldByName(kIdGrupo)->SetValue(l.grupo);
            dts.Post();
        }
        // Every test starts on the first row, Suco.
        dts.First();
        fonte.SetDataSet(&dts);

        grupos.AddField(QStringLiteral("Id"), TFieldType::ftInteger);
        grupos.AddField(QStringLiteral("Descricao"), TFieldType::ftString, 20);
        grupos.CreateDataSet();
        const char* descricoes[] = { "Bebidas", "Lanches", "Doces" };
        for (int i = 0; i < 3; ++i) {
            grupos.Append();
            grupos.FieldByName(QStringLiteral("Id"))->SetValue(i + 1);
            grupos.FieldByName(QStringLiteral("Descricao"))->SetValue(QString::fromUtf8(descricoes[i]));
            grupos.Post();
        }
        grupos.First();
        fonteGrupos.SetDataSet(&grupos);

        Ligar(edit, kNome);
        Ligar(numero, kValor);
        Ligar(data, kData);
        Ligar(memo, kObs);
        Ligar(ativo, kAtivo);
        Ligar(situacao, kSituacao);
        // Situacao is a text field, checked when "S" and unchecked when "N".
        situacao.SetValueChecked(QStringLiteral("S"));
        situacao.SetValueUnchecked(QStringLiteral("N"));
        Ligar(tipo, kTipo);
        // The combo shows descriptions and stores codes: "Produto" stores P and "Serviço" stores
        // S.
        tipo.DefinirItensCodigoDescricao({ QStringLiteral("Produto"), QStringLiteral("Serviço") },
            { QStringLiteral("P"), QStringLiteral("S") });
        Ligar(grupo, kIdGrupo);
        // The lookup shows the group Descricao and stores the group Id in IdGrupo. Suco's IdGrupo
        // 2 therefore displays "Lanches".
        grupo.SetListSource(&fonteGrupos);
        grupo.SetKeyField(QStringLiteral("Id"));
        grupo.SetListField(QStringLiteral("Descricao"));

        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
    }

    void TearDown() override { DefinirTratadorErros(nullptr); }

    template<typename T>
    void Ligar(T& controle, const QString& campo)
    {
        controle.SetDataSource(&fonte);
        controle.SetDataField(campo);
    }

    TField* Campo(const QString& nome) const { return dts.FieldByName(nome); }

    TDataSet dts;
    TDataSource fonte;
    TDataSet grupos;
    TDataSource fonteGrupos;
    TDBEdit edit;
    TDBNumberEdit numero;
    TDBDateEdit data;
    TDBMemo memo;
    TDBCheckBox ativo;
    TDBCheckBox situacao;
    TDBComboBox tipo;
    TDBLookupCombo grupo;
    QStringList erros;
};

TEST_F(ControlesDados, MostramALinhaAtualESeguemARolagem)
{
    struct Esperado
    {
        const char* nome;
        const char* valor;
        const char* data;
        const char* obs;
        bool ativo;
        bool situacao;
        const char* tipo;
        const char* grupo;
    };
    const Esperado linhas[] = {
        { "Suco", "1.234,50", "09/03/2025", "gelado", true, true, "Produto", "Lanches" },
        { "Pão", "3,00", "//", "", false, false, "Serviço", "" },
    };
    // Each row is checked in turn, then Next moves the dataset. The controls follow the cursor
    // without being told.
    for (const Esperado& e : linhas) {
        SCOPED_TRACE(e.nome);
        EXPECT_EQ(edit.text(), QString::fromUtf8(e.nome));
        EXPECT_EQ(numero.text(), QString::fromUtf8(e.valor)) << "the display format while browsing";
        EXPECT_EQ(data.text(), QString::fromUtf8(e.data));
        EXPECT_EQ(memo.toPlainText(), QString::fromUtf8(e.obs));
        EXPECT_EQ(ativo.isChecked(), e.ativo);
        EXPECT_EQ(situacao.isChecked(), e.situacao);
        EXPECT_EQ(tipo.currentText(), QString::fromUtf8(e.tipo));
        EXPECT_EQ(grupo.currentText(), QString::fromUtf8(e.grupo));
        dts.Next();
    }
    EXPECT_EQ(edit.maxLength(), 10);
    EXPECT_TRUE(numero.alignment() & Qt::AlignRight);

    // A change made in code reaches the controls of that field.
    dts.First();
    dts.Edit();
    Campo(kNome)->SetValue(QStringLiteral("Chá"));
    EXPECT_EQ(edit.text(), QStringLiteral("Chá"));
    EXPECT_EQ(numero.text(), QStringLiteral("1234,50")) << "plain text while editing";
    dts.Cancel();
    EXPECT_EQ(edit.text(), QStringLiteral("Suco"));
    EXPECT_EQ(numero.text(), QStringLiteral("1.234,50"));

    // Closing empties the edit and makes it read-only, and leaves the lookup with no item
    // selected.
    dts.Close();
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(grupo.currentIndex(), -1);
}

TEST_F(ControlesDados, DigitarEditaEOValorChegaAoCampoNoPost)
{
    struct Caso
    {
        QWidget* controle;
        QString campo;
        QString digitado;
        QVariant esperado;
    };
    // The cases run one after another on the same first row, each posting its change. "1.000" is
    // read with a dot as the thousands separator and becomes 1000. The digits "31122024" fill the
    // date mask as 31/12/2024.
    const Caso casos[] = {
        { &edit, kNome, QStringLiteral("Maçã"), QStringLiteral("Maçã") },
        { &numero, kValor, QStringLiteral("-12,3"), Valor("-12,3").ParaVariant() },
        { &numero, kValor, QStringLiteral("1.000"), Valor("1000").ParaVariant() },
        { &data, kData, QStringLiteral("31122024"), QDate(2024, 12, 31) },
        { &memo, kObs, QStringLiteral("sem gelo"), QStringLiteral("sem gelo") },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        dts.First();
        SelecionarTudo(c.controle);
        ASSERT_EQ(dts.State(), TDataSetState::dsBrowse) << "selecting is not editing";
        Digitar(c.controle, c.digitado);
        EXPECT_EQ(dts.State(), TDataSetState::dsEdit);
        EXPECT_NE(Campo(c.campo)->Value(), c.esperado) << "the text is written on post";
        dts.Post();
        EXPECT_EQ(Campo(c.campo)->Value(), c.esperado);
        EXPECT_EQ(dts.State(), TDataSetState::dsBrowse);
    }

    // A memo takes several lines.
    memo.moveCursor(QTextCursor::End);
    QTest::keyClick(&memo, Qt::Key_Return);
    Digitar(&memo, QStringLiteral("e canudo"));
    dts.Post();
    EXPECT_EQ(Campo(kObs)->AsString(), QStringLiteral("sem gelo\ne canudo"));

    // Clearing every digit of a date stores null.
    SelecionarTudo(&data);
    QTest::keyClick(&data, Qt::Key_Delete);
    EXPECT_EQ(dts.State(), TDataSetState::dsEdit);
    dts.Post();
    EXPECT_TRUE(Campo(kData)->IsNull());
}

TEST_F(ControlesDados, TextoInvalidoAbortaOPostEMantemAEdicao)
{
    struct Caso
    {
        TDBEdit* controle;
        QString digitado;
        QString mensagem;
    };
    // "1203" fills only day and month, so the message quotes the partly filled mask "12/03/".
    const Caso casos[] = {
        { &numero, QStringLiteral("1,2,3"), QStringLiteral("'1,2,3' não é um valor numérico válido.") },
        { &data, QStringLiteral("31022025"), QStringLiteral("'31/02/2025' não é uma data válida.") },
        { &data, QStringLiteral("1203"), QStringLiteral("'12/03/' não é uma data válida.") },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        dts.First();
        const QVariant antes = c.controle->Field()->Value();
        SelecionarTudo(c.controle);
        Digitar(c.controle, c.digitado);
        const QString digitado = c.controle->text();
        try {
            // A post with invalid text throws EConvertError. The dataset stays in edit, the
            // control keeps the user's text, and the field keeps its old value.
            dts.Post();
            ADD_FAILURE() << "the post went through";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Mensagem(), c.mensagem);
        }
        EXPECT_EQ(dts.State(), TDataSetState::dsEdit);
        EXPECT_EQ(c.controle->text(), digitado) << "the user's text stays to be fixed";
        EXPECT_EQ(c.controle->Field()->Value(), antes);

        // Leaving the control reports the same error through the handler and keeps the text.
        erros.clear();
        // Focus-out reports the same message through the handler instead of throwing. The control
        // stays Modified until Cancel discards the text.
        SairDoControle(c.controle);
        EXPECT_EQ(erros, QStringList { c.mensagem });
        EXPECT_TRUE(c.controle->Modified());
        dts.Cancel();
        EXPECT_FALSE(c.controle->Modified());
    }
}

TEST_F(ControlesDados, SairDoControleGravaEEscDesfaz)
{
    SelecionarTudo(&edit);
    Digitar(&edit, QStringLiteral("Chá"));
    SairDoControle(&edit);
    EXPECT_EQ(Campo(kNome)->AsString(), QStringLiteral("Chá")) << "written when focus leaves";
    EXPECT_FALSE(edit.Modified());

    // No select-all first, so "9" is appended to "1234,50". Esc brings back the field's text and
    // clears Modified, so the valor stays 1234,5 after the final post.
    Digitar(&numero, QStringLiteral("9"));
    EXPECT_EQ(numero.text(), QStringLiteral("1234,509"));
    QTest::keyClick(&numero, Qt::Key_Escape);
    EXPECT_EQ(numero.text(), QStringLiteral("1234,50"));
    EXPECT_FALSE(numero.Modified());

    Digitar(&memo, QStringLiteral("xyz"));
    QTest::keyClick(&memo, Qt::Key_Escape);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("gelado"));

    // What a toolbar does before its actions, without moving the focus.
    memo.moveCursor(QTextCursor::End);
    Digitar(&memo, QStringLiteral("!"));
    QWidget outro;
    // A widget that is no data control is ignored. For the memo, the pending "!" is written to the
    // field without focus leaving.
    GravarTextoPendente(&outro);
    GravarTextoPendente(&memo);
    EXPECT_EQ(Campo(kObs)->AsString(), QStringLiteral("gelado!"));
    EXPECT_FALSE(memo.Modified());

    dts.Post();
    EXPECT_EQ(Campo(kNome)->AsString(), QStringLiteral("Chá"));
    EXPECT_EQ(Campo(kValor)->AsMoney(), Valor("1234,5"));
    EXPECT_EQ(Campo(kObs)->AsString(), QStringLiteral("gelado!"));
}

struct CasoSomenteLeitura
{
    const char* motivo;
    void (*aplicar)(ControlesDados& t);
};

class ControlesDadosSomenteLeitura : public ControlesDados,
                                     public ::testing::WithParamInterface<CasoSomenteLeitura>
{
public:
    static void Aplicar(ControlesDados& t, const CasoSomenteLeitura& caso) { caso.aplicar(t); }
};

// Three ways to block editing: all fields read-only (followed by NotificarLeiaute), each control
// read-only, or the data source disabled. The same test must pass for all three.
const CasoSomenteLeitura kCasosSomenteLeitura[] = {
    { "CampoSomenteLeitura",
        [](ControlesDados& t) {
            for (TField* f : t.dts.ListaCampos())
                f->SetReadOnly(true);
            t.dts.NotificarLeiaute();
        } },
    { "ControleSomenteLeitura",
        [](ControlesDados& t) {
            t.edit.SetReadOnly(true);
            t.memo.SetReadOnly(true);
            t.ativo.SetReadOnly(true);
            t.tipo.SetReadOnly(true);
            t.grupo.SetReadOnly(true);
        } },
    { "FonteDesabilitada",
        [](ControlesDados& t) {
            t.fonte.SetEnabled(false);
        } },
};

TEST_P(ControlesDadosSomenteLeitura, NaoEditaNemMudaOCampo)
{
    Aplicar(*this, GetParam());
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_TRUE(memo.isReadOnly());
    Digitar(&edit, QStringLiteral("x"));
    Digitar(&memo, QStringLiteral("x"));
    ativo.click();
    QTest::keyClick(&tipo, Qt::Key_Down);
    // Down and Delete are also sent to the lookup, so neither choosing nor clearing may change
    // IdGrupo.
    QTest::keyClick(&grupo, Qt::Key_Down);
    QTest::keyClick(&grupo, Qt::Key_Delete);
    EXPECT_NE(dts.State(), TDataSetState::dsEdit);
    // The source is enabled again before the values and controls are read back. This only matters
    // for the disabled-source case.
    fonte.SetEnabled(true);
    EXPECT_EQ(Campo(kNome)->AsString(), QStringLiteral("Suco"));
    EXPECT_EQ(Campo(kObs)->AsString(), QStringLiteral("gelado"));
    EXPECT_TRUE(Campo(kAtivo)->AsBoolean());
    EXPECT_EQ(Campo(kTipo)->AsString(), QStringLiteral("P"));
    EXPECT_EQ(Campo(kIdGrupo)->AsInteger(), 2);
    EXPECT_TRUE(ativo.isChecked());
    EXPECT_EQ(grupo.currentText(), QStringLiteral("Lanches"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Motivos, ControlesDadosSomenteLeitura, ::testing::ValuesIn(kCasosSomenteLeitura),
    [](const auto& info) { return std::string(info.param.motivo); });

TEST_F(ControlesDados, SemAutoEditAJanelaPoeEmEdicao)
{
    // Without AutoEdit the edit is still writable, but typing in browse changes neither the state
    // nor the text. Only after an explicit Edit does typing append, giving "Sucox".
    fonte.SetAutoEdit(false);
    EXPECT_FALSE(edit.isReadOnly());
    Digitar(&edit, QStringLiteral("x"));
    EXPECT_EQ(dts.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(edit.text(), QStringLiteral("Suco"));
    dts.Edit();
    Digitar(&edit, QStringLiteral("x"));
    dts.Post();
    EXPECT_EQ(Campo(kNome)->AsString(), QStringLiteral("Sucox"));
}

TEST_F(ControlesDados, CaixaDeMarcacaoGravaBooleanoOuTextos)
{
    // Clicking a check box puts the dataset in edit. The boolean field stores false, and the text
    // field stores its unchecked value "N".
    ativo.click();
    EXPECT_EQ(dts.State(), TDataSetState::dsEdit);
    EXPECT_FALSE(ativo.isChecked());
    situacao.click();
    EXPECT_FALSE(situacao.isChecked());
    dts.Post();
    EXPECT_EQ(Campo(kAtivo)->Value(), QVariant(false));
    EXPECT_EQ(Campo(kSituacao)->Value(), QVariant(QStringLiteral("N")));

    // Alternatives are recognised when reading; the first one is written.
    situacao.SetValueChecked(QStringLiteral("V;S"));
    situacao.SetValueUnchecked(QStringLiteral("F;N"));
    dts.Next();
    EXPECT_FALSE(situacao.isChecked());
    situacao.click();
    dts.Post();
    EXPECT_EQ(Campo(kSituacao)->AsString(), QStringLiteral("V"));
    EXPECT_TRUE(situacao.isChecked());
}

TEST_F(ControlesDados, ComboCodigoDescricaoGravaOCodigoELookupAChave)
{
    ASSERT_EQ(tipo.count(), 2);
    EXPECT_TRUE(tipo.ModoCodigoDescricao());
    // A combo writes the code to the field as soon as the item changes, without waiting for Post.
    QTest::keyClick(&tipo, Qt::Key_Down);
    EXPECT_EQ(tipo.currentText(), QStringLiteral("Serviço"));
    EXPECT_EQ(Campo(kTipo)->AsString(), QStringLiteral("S")) << "the code, not the description";

    ASSERT_EQ(grupo.count(), 3);
    // Down moves from Lanches to Doces and stores Id 3, while the group list's cursor stays on its
    // first row.
    QTest::keyClick(&grupo, Qt::Key_Down);
    EXPECT_EQ(grupo.currentText(), QStringLiteral("Doces"));
    EXPECT_EQ(Campo(kIdGrupo)->Value(), QVariant(3));
    EXPECT_EQ(grupos.RecNo(), 1) << "filling and choosing never move the list";
    dts.Post();
    EXPECT_EQ(Campo(kTipo)->AsString(), QStringLiteral("S"));
    EXPECT_EQ(Campo(kIdGrupo)->AsInteger(), 3);

    // Delete clears a key that is not required; a required one stays.
    QTest::keyClick(&grupo, Qt::Key_Delete);
    EXPECT_TRUE(Campo(kIdGrupo)->IsNull());
    EXPECT_EQ(grupo.currentIndex(), -1);
    dts.Cancel();

    // Esc clears too, unless the window took that away; an Esc that clears nothing is the
    // window's (it closes it).
    auto esc = [this] {
        QKeyEvent evento(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&grupo, &evento);
        return evento.isAccepted();
    };
    grupo.SetEscapeClear(false);
    EXPECT_FALSE(esc());
    EXPECT_EQ(Campo(kIdGrupo)->AsInteger(), 3);
    grupo.SetEscapeClear(true);
    EXPECT_TRUE(esc());
    EXPECT_TRUE(Campo(kIdGrupo)->IsNull());
    // With the key already null there is nothing to clear, so this Esc is not accepted.
    EXPECT_FALSE(esc());
    dts.Cancel();

    // With the field required, neither Esc nor Delete clears the key, which stays 3.
    Campo(kIdGrupo)->SetRequired(true);
    EXPECT_FALSE(esc());
    QTest::keyClick(&grupo, Qt::Key_Delete);
    EXPECT_EQ(Campo(kIdGrupo)->AsInteger(), 3);

    // New rows in the list show up; a plain list stores the item itself.
    grupos.Append();
    grupos.FieldByName(QStringLiteral("Id"))->SetValue(9);
    grupos.FieldByName(QStringLiteral("Descricao"))->SetValue(QStringLiteral("Frutas"));
    grupos.Post();
    EXPECT_EQ(grupo.count(), 4);
    EXPECT_EQ(grupo.currentText(), QStringLiteral("Doces"));

    // A plain list leaves code/description mode: the item text itself is stored. The current "S"
    // stays selected, and Down stores "X".
    tipo.DefinirItens({ QStringLiteral("P"), QStringLiteral("S"), QStringLiteral("X") });
    EXPECT_FALSE(tipo.ModoCodigoDescricao());
    EXPECT_EQ(tipo.currentText(), QStringLiteral("S"));
    QTest::keyClick(&tipo, Qt::Key_Down);
    dts.Post();
    EXPECT_EQ(Campo(kTipo)->AsString(), QStringLiteral("X"));

    // A code the list does not know shows nothing.
    dts.Edit();
    // An unknown code selects no item.
    Campo(kTipo)->SetValue(QStringLiteral("Z"));
    EXPECT_EQ(tipo.currentIndex(), -1);
    dts.Cancel();
}

TEST_F(ControlesDados, ConstrutorFormularioMontaLinhasRotuladas)
{
    Campo(kValor)->SetDisplayLabel(QStringLiteral("Preço"));
    QWidget janela;
    TConstrutorFormulario construtor(&fonte);
    // Each entry gives the field, the label, the control kind and a width in characters, with 0
    // meaning no width given. An empty label falls back to the field's display label, so Valor is
    // labelled "Preço". A check box uses the label as its own text and gets no separate label.
    QFormLayout* layout = construtor.Construir(
        {
            { kNome, QStringLiteral("Descrição"), TTipoControle::Edit, 10 },
            { kValor, QString(), TTipoControle::NumberEdit, 0 },
            { kData, QStringLiteral("Validade"), TTipoControle::DateEdit, 0 },
            { kAtivo, QStringLiteral("Ativo"), TTipoControle::CheckBox, 0 },
            { kTipo, QStringLiteral("Tipo"), TTipoControle::ComboBox, 0 },
            { kIdGrupo, QStringLiteral("Grupo"), TTipoControle::LookupCombo, 0 },
            { kObs, QStringLiteral("Observações"), TTipoControle::Memo, 0 },
        },
        &janela);
    ASSERT_EQ(janela.layout(), layout);
    EXPECT_EQ(layout->rowCount(), 7);

    // The lookup is by "nome" for the field "Nome".
    auto* nome = construtor.Controle<TDBEdit>(QStringLiteral("nome"));
    ASSERT_NE(nome, nullptr);
    EXPECT_EQ(nome->text(), QStringLiteral("Suco"));
    EXPECT_EQ(construtor.Rotulo(kNome)->text(), QStringLiteral("Descrição"));
    EXPECT_EQ(construtor.Rotulo(kNome)->buddy(), nome);
    EXPECT_EQ(nome->width(), TConstrutorFormulario::LarguraCaracteres(nome, 10));
    EXPECT_EQ(construtor.Rotulo(kValor)->text(), QStringLiteral("Preço")) << "the field's label";
    EXPECT_NE(construtor.Controle<TDBNumberEdit>(kValor), nullptr);
    EXPECT_NE(construtor.Controle<TDBDateEdit>(kData), nullptr);
    EXPECT_NE(construtor.Controle<TDBMemo>(kObs), nullptr);
    EXPECT_NE(construtor.Controle<TDBLookupCombo>(kIdGrupo), nullptr);
    auto* check = construtor.Controle<TDBCheckBox>(kAtivo);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), QStringLiteral("Ativo"));
    EXPECT_EQ(construtor.Rotulo(kAtivo), nullptr);
    EXPECT_TRUE(check->isChecked());

    // The combo is filled afterwards, through the code/description interface.
    IComboCodigoDescricao* combo = construtor.Controle<TDBComboBox>(kTipo);
    ASSERT_NE(combo, nullptr);
    combo->DefinirItensCodigoDescricao({ QStringLiteral("Produto") }, { QStringLiteral("P") });
    EXPECT_EQ(construtor.Controle<TDBComboBox>(kTipo)->currentText(), QStringLiteral("Produto"));
    // An unknown name gives nullptr.
    EXPECT_EQ(construtor.Controle(QStringLiteral("Inexistente")), nullptr);
}

} // namespace
