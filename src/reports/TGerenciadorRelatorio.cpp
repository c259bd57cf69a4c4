/*
 * Runs, exports and designs catalogue templates through the report engine. Executar parses the
 * descriptor's template and adds the session logos. It copies the run's parameters under
 * upper-case names into m_parametros, which ResolverExpressoes still uses after the run, and shows
 * the preview. NovoRelatorio and EditarRelatorio open the designer through AberturaDesigner with
 * two hooks. One saves, first asking for the report's data in TFrmRelatorioGeralSalvar when
 * needed, then calls the caller's save step. The other opens a template file. The descriptor and
 * save step are held only while the designer is open.
 */
#include "reports/TGerenciadorRelatorio.h"

#include "access/TDmControleAcesso2.h"
#include "reports/AberturaDesigner.h"
#include "reports/FuncoesScriptKelvora.h"
#include "reports/TFrmRelatorioGeralSalvar.h"
#include "reports/TRelatorioGeral.h"
#include "reports/engine/ErroRelatorio.h"
#include "reports/engine/TLeitorModelo.h"
#include "reports/engine/TRelatorio.h"
#include "ui/Dialogos.h"
#include "util/Excecoes.h"

#include <QFile>
#include <QFileInfo>

#include <QImage>
#include <QSaveFile>

// Logos come from the operator's session; empty bytes, or bytes that do not decode as an image,
// leave that logo unset.
void TGerenciadorRelatorio::DefinirLogos(TRelatorio& relatorio)
{
    // Without the access-control data module there is no session, so the report runs without
    // logos.
    if (!DmControleAcesso2)
        return;
    const TParametroSessao& sessao = DmControleAcesso2->Operador.ParametroSessao;
    const QImage esquerda = QImage::fromData(sessao.LogotipoEsquerda);
    const QImage direita = QImage::fromData(sessao.LogotipoDireita);
    if (!esquerda.isNull())
        relatorio.DefinirLogo(QStringLiteral("LOGOTIPO_ESQUERDA"), esquerda);
    if (!direita.isNull())
        relatorio.DefinirLogo(QStringLiteral("LOGOTIPO_DIREITA"), direita);
}

TGerenciadorRelatorio::TGerenciadorRelatorio(T_DmModeloConexao* conexao) : m_conexao(conexao)
{
}

void TGerenciadorRelatorio::Executar(const TRelatorioGeral& Descritor, const TLista* Parametros)
{
    TRelatorio relatorio = TRelatorio::DeXml(Descritor.Conteudo, Descritor.NomeRelatorio);
    DefinirLogos(relatorio);
    // Cleared on each run, so no parameter of an earlier report reaches this one, and a null list
    // runs with none. Example: a parameter named dataInicial is passed as DATAINICIAL.
    m_parametros.Clear();
    if (Parametros) {
        for (int i = 0; i < Parametros->Count(); ++i)
            m_parametros.Add(Parametros->getNome(i).toUpper(), Parametros->Value(i));
    }
    relatorio.Visualizar(m_conexao, m_parametros);
}

void TGerenciadorRelatorio::ExportarParaArquivo(const TRelatorioGeral& Descritor, const QString& Arquivo)
{
    TRelatorio::DeXml(Descritor.Conteudo, Descritor.NomeRelatorio); // only a readable template goes out
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file untouched; a short write also counts as a failure.
    QSaveFile arquivo(Arquivo);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(Descritor.Conteudo) != Descritor.Conteudo.size()
        || !arquivo.commit())
        throw EKelvora(QStringLiteral("Não foi possível gravar o relatório no arquivo \"%1\": %2.")
                           .arg(Arquivo, arquivo.errorString()));
}

void TGerenciadorRelatorio::ObterScript(
    const TRelatorioGeral& Descritor, bool SomenteCarregar, QString& Script)
{
    // The template is parsed even when SomenteCarregar is set, which then hands back an empty
    // script.
    const TRelatorio relatorio = TRelatorio::DeXml(Descritor.Conteudo, Descritor.NomeRelatorio);
    Script = SomenteCarregar ? QString() : relatorio.Modelo().Script;
}

void TGerenciadorRelatorio::ResolverExpressoes(const QString& Texto, QString& Resultado)
{
    Resultado = FuncoesScriptKelvora::ResolverExpressoes(Texto, m_parametros);
}

void TGerenciadorRelatorio::EditarRelatorio(
    TRelatorioGeral& Descritor, bool PerguntarDados, TPassoGravacao PassoGravacao)
{
    // An existing report is edited in place, on the caller's descriptor.
    AbrirEdicao(Descritor, PerguntarDados, false, std::move(PassoGravacao));
}

void TGerenciadorRelatorio::NovoRelatorio(bool PerguntarDados, TPassoGravacao PassoGravacao)
{
    // A fresh FR3 descriptor local to this call; the save step receives it by reference while the
    // designer is open.
    TRelatorioGeral descritor;
    descritor.Formato = QStringLiteral("FR3");
    AbrirEdicao(descritor, PerguntarDados, true, std::move(PassoGravacao));
}

void TGerenciadorRelatorio::AbrirEdicao(
    TRelatorioGeral& Descritor, bool PerguntarDados, bool Novo, TPassoGravacao PassoGravacao)
{
    // Held for the hooks while the modal designer runs; SalvarDesigner and AbrirDesigner read them
    // from this object.
    m_descritor = &Descritor;
    m_perguntarDados = PerguntarDados;
    m_novo = Novo;
    m_passoGravacao = std::move(PassoGravacao);
    TGanchosDesigner ganchos;
    ganchos.Salvar = [this](const QByteArray& Modelo, bool SalvarComo) {
        return SalvarDesigner(Modelo, SalvarComo);
    };
    ganchos.Abrir = [this] {
        return AbrirDesigner();
    };
    // Clears the descriptor and the save step when Abrir returns or throws, so a later hook call
    // finds no edit in progress instead of a dangling descriptor.
    struct TFimEdicao
    {
        TGerenciadorRelatorio* Gerenciador;
        ~TFimEdicao()
        {
            Gerenciador->m_descritor = nullptr;
            Gerenciador->m_passoGravacao = nullptr;
        }
    } fim { this };
    // A new report is titled <Sem nome> until its data are saved.
    AberturaDesigner::Abrir(
        Descritor.Conteudo, Novo ? QStringLiteral("<Sem nome>") : Descritor.NomeRelatorio, ganchos);
}

bool TGerenciadorRelatorio::SalvarDesigner(const QByteArray& Modelo, bool SalvarComo)
{
    // A hook called with no designer open throws instead of doing nothing.
    if (!m_descritor || !m_passoGravacao)
        throw EKelvora(QStringLiteral("Nenhum relatório em edição."));
    // Example: a new report opened with PerguntarDados asks on its first save; once the form is
    // accepted both flags are cleared, so the next plain save goes straight to the save step. A
    // save-as always asks, and a cancelled form leaves the content unchanged.
    if (SalvarComo || m_perguntarDados) {
        TFrmRelatorioGeralSalvar dados(nullptr, m_conexao);
        dados.CarregarDescritor(*m_descritor);
        if (dados.Executar() != QDialog::Accepted)
            return false;
        m_descritor->Conteudo = Modelo;
        m_passoGravacao(*m_descritor, m_novo);
        m_perguntarDados = false;
        m_novo = false;
        return true;
    }
    m_descritor->Conteudo = Modelo;
    m_passoGravacao(*m_descritor, m_novo);
    return true;
}

std::optional<QByteArray> TGerenciadorRelatorio::AbrirDesigner()
{
    // Only .fr3 files, the same filter as the browser's FiltroFR3.
    const QString arquivo = Dialogos().AbrirArquivo(
        QStringLiteral("Importar relatório de"), QStringLiteral("Relatório do TALU (*.fr3)|*.fr3|"));
    if (arquivo.isEmpty())
        return std::nullopt;
    QFile entrada(arquivo);
    QByteArray modelo;
    // lido ends false if the file does not open or the engine cannot read it; either way the user
    // gets one message and nothing is returned.
    bool lido = entrada.open(QIODevice::ReadOnly);
    if (lido) {
        modelo = entrada.readAll();
        try {
            // Only a template the engine can read reaches the designer.
            TLeitorModelo::Ler(modelo, QFileInfo(arquivo).completeBaseName());
        } catch (const ERelatorio&) {
            lido = false;
        }
    }
    if (!lido) {
        Dialogos().Mensagem(QStringLiteral("Erro na leitura do arquivo \"%1\".").arg(arquivo));
        return std::nullopt;
    }
    // A report that still has no name takes the file's base name; recibo.v2.fr3 gives recibo.v2.
    if (m_descritor && m_descritor->NomeRelatorio.isEmpty())
        m_descritor->NomeRelatorio = QFileInfo(arquivo).completeBaseName();
    return modelo;
}
