#include "reports/TGerenciadorRelatorio.h"

#include "access/TDmControleAcesso2.h"
#include "reports/FuncoesScriptKelvora.h"
#include "reports/TRelatorioGeral.h"
#include "reports/engine/TRelatorio.h"
#include "util/Excecoes.h"

#include <QImage>
#include <QSaveFile>

namespace {

void DefinirLogos(TRelatorio& relatorio)
{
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

} // namespace

TGerenciadorRelatorio::TGerenciadorRelatorio(T_DmModeloConexao* conexao) : m_conexao(conexao)
{
}

void TGerenciadorRelatorio::Executar(const TRelatorioGeral& Descritor, const TLista* Parametros)
{
    TRelatorio relatorio = TRelatorio::DeXml(Descritor.Conteudo, Descritor.NomeRelatorio);
    DefinirLogos(relatorio);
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
    QSaveFile arquivo(Arquivo);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(Descritor.Conteudo) != Descritor.Conteudo.size()
        || !arquivo.commit())
        throw EKelvora(QStringLiteral("Não foi possível gravar o relatório no arquivo \"%1\": %2.")
                           .arg(Arquivo, arquivo.errorString()));
}

void TGerenciadorRelatorio::ObterScript(
    const TRelatorioGeral& Descritor, bool SomenteCarregar, QString& Script)
{
    const TRelatorio relatorio = TRelatorio::DeXml(Descritor.Conteudo, Descritor.NomeRelatorio);
    Script = SomenteCarregar ? QString() : relatorio.Modelo().Script;
}

void TGerenciadorRelatorio::ResolverExpressoes(const QString& Texto, QString& Resultado)
{
    Resultado = FuncoesScriptKelvora::ResolverExpressoes(Texto, m_parametros);
}
