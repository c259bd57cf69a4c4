#include "reports/TGerenciadorRelatorio.h"

#include "access/TDmControleAcesso2.h"
#include "reports/TRelatorioGeral.h"
#include "reports/engine/TRelatorio.h"

#include <QImage>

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
