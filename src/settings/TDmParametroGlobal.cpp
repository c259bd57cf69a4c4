/*
 * Data module over the global parameters row. The constructor sets the query, declares every field
 * with its label and sets the update command, and the session parameters are reloaded after each
 * post. The custom header is read and written as RTF bytes under a size ceiling. AntesDeGravar
 * turns blank proxy fields into NULL before the row is written.
 */
#include "settings/TDmParametroGlobal.h"

#include "data/TDataSet.h"
#include "data/TField.h"
#include "settings/RecargaParametros.h"
#include "util/Ansi.h"
#include "util/Excecoes.h"

TDmParametroGlobal::TDmParametroGlobal(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDataset(parent, conexao)
{
    setObjectName(QStringLiteral("DmParametroGlobal"));
    // pg.* is preceded by a constant Id of 1, so the single row always has the same Id.
    dts->SetCommandText(QStringLiteral("SELECT Id = 1, pg.* FROM TbParametroGlobal pg"));

    // Field names match the query's column names; tamanho is 0 for every non-string field, and the
    // labels are UTF-8 text.
    const struct
    {
        const char* nome;
        TFieldType tipo;
        int tamanho;
        const char* rotulo;
    } campos[] = {
        { "Id", TFieldType::ftInteger, 0, "Id" },
        { "AtualizadorVersaoBD", TFieldType::ftInteger, 0, "Versão do banco de dados" },
        { "AtualizadorArquivoRemotoVersao", TFieldType::ftInteger, 0, "Versão do arquivo remoto" },
        { "AtualizadorArquivoRemotoURL", TFieldType::ftString, 250, "Endereço do arquivo remoto" },
        { "AtualizadorProxyServidor", TFieldType::ftString, 100, "Endereço" },
        { "AtualizadorProxyPorta", TFieldType::ftInteger, 0, "Porta" },
        { "AtualizadorProxyUsername", TFieldType::ftString, 20, "Username" },
        { "AtualizadorProxySenha", TFieldType::ftString, 20, "Senha" },
        { "NomeViewIntegracao", TFieldType::ftString, 100, "Nome da view de integração" },
        { "TituloCampoClienteAgrupamento1", TFieldType::ftString, 20, "Título para campo de agrupamento 1" },
        { "TituloCampoClienteAgrupamento2", TFieldType::ftString, 20, "Título para campo de agrupamento 2" },
        { "TituloCampoClienteAgrupamento3", TFieldType::ftString, 20, "Título para campo de agrupamento 3" },
        { "TituloCampoClienteAgrupamento4", TFieldType::ftString, 20, "Título para campo de agrupamento 4" },
        { "TituloCampoClienteAgrupamento5", TFieldType::ftString, 20, "Título para campo de agrupamento 5" },
        { "KelvoBackup_ArquivoRemotoVersao", TFieldType::ftInteger, 0, "Versão do arquivo remoto" },
        { "KelvoBackup_ArquivoRemotoURL", TFieldType::ftString, 250, "Endereço do arquivo remoto" },
        { "KelvoBackup_PastaDestinoBackup", TFieldType::ftString, 250, "Pasta de destino do backup" },
        { "CabecalhoPersonalizado", TFieldType::ftMemo, 0, "Cabeçalho personalizado" },
        { "StImprimirComprovantePosEntregaProduto", TFieldType::ftBoolean, 0,
            "Permitir impressão de comprovante após efetuar entrega de produtos?" },
    };
    for (const auto& c : campos)
        dts->AddField(QString::fromLatin1(c.nome), c.tipo, c.tamanho)
            ->SetDisplayLabel(QString::fromUtf8(c.rotulo));
    // Id only keys the row; it is not shown among the parameters.
    dts->FieldByName(QStringLiteral("Id"))->SetVisible(false);

    // With no WHERE clause, the update writes every row of TbParametroGlobal. Each parameter is
    // named after its field, and Id is not written.
    cmdUpdate->SetCommandText(
        QStringLiteral("UPDATE TbParametroGlobal SET AtualizadorVersaoBD = :AtualizadorVersaoBD, "
                       "AtualizadorArquivoRemotoVersao = :AtualizadorArquivoRemotoVersao, "
                       "AtualizadorArquivoRemotoURL = :AtualizadorArquivoRemotoURL, "
                       "AtualizadorProxyServidor = :AtualizadorProxyServidor, AtualizadorProxyPorta = "
                       ":AtualizadorProxyPorta, "
                       "AtualizadorProxyUsername = :AtualizadorProxyUsername, AtualizadorProxySenha = "
                       ":AtualizadorProxySenha, "
                       "NomeViewIntegracao = :NomeViewIntegracao, "
                       "TituloCampoClienteAgrupamento1 = :TituloCampoClienteAgrupamento1, "
                       "TituloCampoClienteAgrupamento2 = :TituloCampoClienteAgrupamento2, "
                       "TituloCampoClienteAgrupamento3 = :TituloCampoClienteAgrupamento3, "
                       "TituloCampoClienteAgrupamento4 = :TituloCampoClienteAgrupamento4, "
                       "TituloCampoClienteAgrupamento5 = :TituloCampoClienteAgrupamento5, "
                       "KelvoBackup_ArquivoRemotoVersao = :KelvoBackup_ArquivoRemotoVersao, "
                       "KelvoBackup_ArquivoRemotoURL = :KelvoBackup_ArquivoRemotoURL, "
                       "KelvoBackup_PastaDestinoBackup = :KelvoBackup_PastaDestinoBackup, "
                       "CabecalhoPersonalizado = :CabecalhoPersonalizado, "
                       "StImprimirComprovantePosEntregaProduto = :StImprimirComprovantePosEntregaProduto"));
    // What the rest of the program reads takes the saved values at once.
    dts->AfterPost.Conectar([](TDataSet&) { RecarregarParametrosSessao(); });
    // Runs last, once the fields, the commands and the AfterPost handler are in place.
    DataModuleCreate();
}

QString TDmParametroGlobal::PerguntaTamanhoCabecalho()
{
    // Example: a warning size of 102400 bytes reads as 100 KB; integer division drops any
    // remainder.
    return QStringLiteral("Textos personalizados com tamanho superior a %1 KB podem implicar em lentidão no "
                          "sistema. Deseja gravar assim mesmo?")
        .arg(TamanhoAvisoCabecalho / 1024);
}

QByteArray TDmParametroGlobal::Cabecalho() const
{
    // RTF is a text of Windows-1252 bytes: kept in the memo one character per byte.
    return ParaAnsi(dts->FieldByName(QStringLiteral("CabecalhoPersonalizado"))->AsString());
}

void TDmParametroGlobal::GravarCabecalho(const QByteArray& Rtf)
{
    // The limit is checked on the RTF bytes before any edit, so an oversized text leaves the
    // record untouched. The size in the message rounds up: 1025 bytes reads as 2 KB.
    if (Rtf.size() > TamanhoMaximoCabecalho)
        throw EKelvora(QStringLiteral("O texto tem %1 KB; o cabeçalho aceita no máximo %2 KB. Reduza o texto "
                                      "(imagens coladas no texto ocupam muito espaço).")
                           .arg((Rtf.size() + 1023) / 1024)
                           .arg(TamanhoMaximoCabecalho / 1024));
    dts->Edit();
    try {
        // The bytes go into the memo through DeAnsi, and Cabecalho reads them back through
        // ParaAnsi.
        dts->FieldByName(QStringLiteral("CabecalhoPersonalizado"))->SetValue(DeAnsi(Rtf));
        dts->Post();
    } catch (...) {
        // A failed Post may already have left edit mode, so Cancel runs only while the dataset is
        // still editing; the error is then rethrown to the caller.
        if (dts->EmEdicao())
            dts->Cancel();
        throw;
    }
}

void TDmParametroGlobal::AntesDeGravar(TDataSet& DataSet)
{
    // An empty proxy server, user name or password is stored as NULL rather than as an empty
    // string.
    for (const char* nome :
        { "AtualizadorProxyServidor", "AtualizadorProxyUsername", "AtualizadorProxySenha" }) {
        TField* campo = DataSet.FieldByName(QString::fromLatin1(nome));
        if (!campo->IsNull() && campo->AsString().isEmpty())
            campo->Clear();
    }
    TField* porta = DataSet.FieldByName(QStringLiteral("AtualizadorProxyPorta"));
    // A proxy port of 0 is stored as NULL, like the blank texts above.
    if (!porta->IsNull() && porta->AsInteger() == 0)
        porta->Clear();
}
