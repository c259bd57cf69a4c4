/*
 * Keeps the list of database connections in an in-memory dataset backed by an XML file, and moves
 * single entries in and out of exchange files. The file is what counts: opening the dataset reads
 * it whole, closing writes it back through QSaveFile, and every post or delete closes and reopens
 * the dataset. Passwords are scrambled in dtsBeforePost with a key from the entry's number. The
 * field holds plain text only during an edit, and m_senhaArmazenada, the current row's stored
 * value, tells the two apart. m_carregando silences the handlers during a load, and m_listaLida
 * keeps a failed load from being written over the file.
 */
#include "app/TDmConfig.h"

#include "data/TDataSet.h"
#include "data/TField.h"
#include "platform/AliasServidor.h"
#include "ui/CursorOcupado.h"
#include "ui/Dialogos.h"
#include "util/Ansi.h"
#include "util/Configuracao.h"
#include "util/Excecoes.h"
#include "util/Funcoes.h"
#include "util/Pastas.h"
#include "util/Senha.h"
#include "util/TaluIni.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <limits>
#include <vector>

// The instance the program uses; the destructor clears it only when it points at the object being
// destroyed.
TDmConfig* DmConfig = nullptr;

namespace {

// Names of the list file's XML elements and of the exchange files' section.
const QString ElementoLista = QStringLiteral("ListaConexoes");
const QString ElementoConexao = QStringLiteral("Conexao");
const QString VersaoFormato = QStringLiteral("1");
const QString SecaoArquivo = QStringLiteral("ConfiguracaoAcesso");
const QString MsgArquivoInvalido = QStringLiteral("Arquivo inválido.");

// Widths of the list's text fields, which LerArquivoConfiguracao also enforces on imported values.
// TamanhoSenhaBD bounds the scrambled text, while TamanhoMaximoSenha bounds the password as typed.
constexpr int TamanhoNomeServidor = 40;
// Room for the path of an embedded database file, not only a catalogue name.
constexpr int TamanhoBancoDados = 255;
constexpr int TamanhoUsuarioBD = 20;
constexpr int TamanhoSenhaBD = 20;
constexpr int TamanhoMaximoSenha = 10;
constexpr int PortaMaxima = 65535;

// Owner read and write only, for every file that carries database passwords.
constexpr QFileDevice::Permissions PermissoesPrivadas = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

/// The persistent fields, in file order.
const char* const NomesCampos[]
    = { "IdConexao", "NomeServidor", "BancoDados", "UsuarioBD", "SenhaBD", "StBDLocal", "StConexaoAtiva" };

// Every read failure of the list file ends here, with the path in native form.
[[noreturn]] void FalharLeitura(const QString& caminho, const QString& detalhe)
{
    throw EKelvora(QStringLiteral("Não foi possível ler a lista de conexões \"%1\": %2")
                       .arg(QDir::toNativeSeparators(caminho), detalhe));
}

/// Reads the rows of the list file, one value list per entry in NomesCampos order.
std::vector<QVariantList> LerLinhasArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        FalharLeitura(caminho, arquivo.errorString());
    QXmlStreamReader leitor(&arquivo);
    std::vector<QVariantList> linhas;
    QSet<qint64> numeros;
    // The root must be the list element. Unknown child elements are skipped rather than refused.
    if (!leitor.readNextStartElement() || leitor.name() != ElementoLista)
        FalharLeitura(caminho, QStringLiteral("formato desconhecido."));
    while (leitor.readNextStartElement()) {
        if (leitor.name() != ElementoConexao) {
            leitor.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes atributos = leitor.attributes();
        QVariantList valores;
        bool ok = false;
        // The number must be a whole number from 1 to the int maximum and unique in the file. It
        // is range-checked as 64-bit before being narrowed to int.
        const qint64 id = atributos.value(QLatin1String(NomesCampos[0])).toLongLong(&ok);
        if (!ok || id <= 0 || id > std::numeric_limits<int>::max() || numeros.contains(id))
            FalharLeitura(caminho, QStringLiteral("número de conexão inválido."));
        numeros.insert(id);
        valores.append(static_cast<int>(id));
        // An absent attribute becomes null, so a null that GravarArquivoConexao left out reads
        // back as null. Example: <Conexao IdConexao="3" NomeServidor="srv" StBDLocal="true"/>
        // gives 3, "srv", null, null, null, true, null.
        for (int i = 1; i <= 4; ++i) {
            const QLatin1String nome(NomesCampos[i]);
            valores.append(
                atributos.hasAttribute(nome) ? QVariant(atributos.value(nome).toString()) : QVariant());
        }
        // Booleans accept only the exact words "true" and "false" that the writer produces;
        // anything else fails the whole read.
        for (int i = 5; i <= 6; ++i) {
            const QLatin1String nome(NomesCampos[i]);
            if (!atributos.hasAttribute(nome)) {
                valores.append(QVariant());
                continue;
            }
            const QStringView texto = atributos.value(nome);
            if (texto != QLatin1String("true") && texto != QLatin1String("false"))
                FalharLeitura(caminho, QStringLiteral("valor lógico inválido."));
            valores.append(texto == QLatin1String("true"));
        }
        linhas.push_back(valores);
        // Moves past the end of this entry, so the next readNextStartElement finds a sibling and
        // not a child.
        leitor.skipCurrentElement();
    }
    // readNextStartElement also returns false on malformed XML; only the error state tells that
    // apart from the normal end of the list.
    if (leitor.hasError())
        FalharLeitura(caminho, leitor.errorString());
    return linhas;
}

/// Trimmed text of a key of an exchange file; absent keys read as empty.
QString LerChave(const TArquivoIni& arquivo, const QString& chave)
{
    return arquivo.LerTexto(SecaoArquivo, chave, QString()).trimmed();
}

} // namespace

TDmConfig::TDmConfig(QObject* parent) : QObject(parent), dts(new TDataSet(this))
{
    dts->setObjectName(QStringLiteral("dts"));
    CriarCampos();
    dts->BeforeInsert.Conectar([this](TDataSet& d) { dtsBeforeInsert(d); });
    dts->OnNewRecord.Conectar([this](TDataSet& d) { dtsNewRecord(d); });
    dts->BeforePost.Conectar([this](TDataSet& d) { dtsBeforePost(d); });
    dts->AfterPost.Conectar([this](TDataSet& d) { dtsAfterPost(d); });
    dts->BeforeDelete.Conectar([this](TDataSet& d) { dtsBeforeDelete(d); });
    dts->AfterDelete.Conectar([this](TDataSet& d) { dtsAfterDelete(d); });
    dts->AfterScroll.Conectar([this](TDataSet& d) { dtsAfterScroll(d); });
    dts->AfterOpen.Conectar([this](TDataSet& d) { dtsAfterOpen(d); });
    dts->BeforeClose.Conectar([this](TDataSet& d) { dtsBeforeClose(d); });

    // A server name in the list may be an alias of this workstation.
    T_DmModeloConexao::DefinirResolvedorServidor(&ResolverServidor);

    dts->Close();
    // On a first start an empty list is written before the legacy settings are migrated. Migration
    // is therefore tried only once: from then on the file exists, even when migration throws.
    // Migration opens the dataset itself, and its Post writes the migrated entry through the
    // reload.
    if (!QFileInfo::exists(CaminhoArquivoConexao())) {
        GravarArquivoConexao();
        MigrarConfiguracaoAntiga();
    }
    dts->Open();
    // The entry marked active becomes current. With none marked, as after a migration, the first
    // entry does.
    if (!dts->Locate(QStringLiteral("StConexaoAtiva"), true))
        dts->First();
}

TDmConfig::~TDmConfig()
{
    // Every change was written when it was saved; an unsaved edit is dropped.
    m_listaLida = false;
    // m_listaLida is cleared first, so dtsBeforeClose writes nothing should destroying the dataset
    // close it.
    delete dts;
    dts = nullptr;
    if (DmConfig == this)
        DmConfig = nullptr;
}

// Every field is looked up by name elsewhere, so the order here only sets the column order.
void TDmConfig::CriarCampos()
{
    // The grid shows the server, the database and the user.
    dts->AddField(QStringLiteral("IdConexao"), TFieldType::ftInteger)->SetVisible(false);
    TField* campo = dts->AddField(QStringLiteral("NomeServidor"), TFieldType::ftString, TamanhoNomeServidor);
    campo->SetDisplayLabel(QStringLiteral("Nome do servidor"));
    campo->SetRequired(true);
    campo = dts->AddField(QStringLiteral("BancoDados"), TFieldType::ftString, TamanhoBancoDados);
    campo->SetDisplayLabel(QStringLiteral("Banco de dados"));
    campo->SetRequired(true);
    campo = dts->AddField(QStringLiteral("UsuarioBD"), TFieldType::ftString, TamanhoUsuarioBD);
    campo->SetDisplayLabel(QStringLiteral("Usuário"));
    campo->SetRequired(true);
    // Holds the scrambled text, which is why its width of 20 exceeds the 10 characters a password
    // may have.
    campo = dts->AddField(QStringLiteral("SenhaBD"), TFieldType::ftString, TamanhoSenhaBD);
    campo->SetDisplayLabel(QStringLiteral("Senha"));
    campo->SetRequired(true);
    campo->SetVisible(false);
    campo = dts->AddField(QStringLiteral("StBDLocal"), TFieldType::ftBoolean);
    campo->SetDisplayLabel(QStringLiteral("Local?"));
    campo->SetVisible(false);
    dts->AddField(QStringLiteral("StConexaoAtiva"), TFieldType::ftBoolean)->SetVisible(false);
    dts->SetIndexFieldNames(QStringLiteral("BancoDados"));
}

// Each accessor looks its field up by name on every call.
TField* TDmConfig::IdConexao() const
{
    return dts->FieldByName(QStringLiteral("IdConexao"));
}
TField* TDmConfig::NomeServidor() const
{
    return dts->FieldByName(QStringLiteral("NomeServidor"));
}
TField* TDmConfig::BancoDados() const
{
    return dts->FieldByName(QStringLiteral("BancoDados"));
}
TField* TDmConfig::UsuarioBD() const
{
    return dts->FieldByName(QStringLiteral("UsuarioBD"));
}
TField* TDmConfig::SenhaBD() const
{
    return dts->FieldByName(QStringLiteral("SenhaBD"));
}
TField* TDmConfig::StBDLocal() const
{
    return dts->FieldByName(QStringLiteral("StBDLocal"));
}
TField* TDmConfig::StConexaoAtiva() const
{
    return dts->FieldByName(QStringLiteral("StConexaoAtiva"));
}

// The list lives in the folder that PastaAplicacao returns.
QString TDmConfig::CaminhoArquivoConexao()
{
    return PastaAplicacao() + QStringLiteral("Conexao.xml");
}

// Ready means the list file exists. With ExigirRegistro, the dataset must also be open and hold at
// least one entry.
bool TDmConfig::ConfiguracaoPronta(bool ExigirRegistro) const
{
    if (!QFileInfo::exists(CaminhoArquivoConexao()))
        return false;
    return !ExigirRegistro || (dts->Active() && !dts->IsEmpty());
}

// ------------------------------------------------------------------------------ the file

void TDmConfig::MigrarConfiguracaoAntiga()
{
    const QString secao = QStringLiteral("Config");
    // A number of 0 or less, or a missing key (read as 0), means no server was chosen, and nothing
    // is migrated.
    const int numero = LerInteiroIni(secao, QStringLiteral("NumeroServidorAtivo"), 0);
    if (numero <= 0)
        return;
    // The legacy keys start with the server number as StrZero(numero, 2) formats it.
    const QString prefixo = StrZero(numero, 2);
    const QString sufixo = Configuracao::ChaveConexaoSufixo();
    const QString banco = LerTextoIni(secao, prefixo + QStringLiteral("NomeBD"), QString());
    const QString servidor = LerTextoIni(secao, prefixo + QStringLiteral("NomeServidor"), QString());
    // The legacy file scrambled both the user and the password with the suffix alone.
    auto decifrar = [&](const QString& chave) {
        return DecifrarSenha(LerTextoIni(secao, prefixo + chave, QString()), sufixo).trimmed();
    };
    const QString usuario = decifrar(QStringLiteral("NomeUsuarioBD"));
    const QString senha = decifrar(QStringLiteral("SenhaUsuarioBD"));

    // The entry gets its number from dtsBeforeInsert (1 in a fresh list), and dtsBeforePost checks
    // and scrambles it like a typed one. A legacy password over 10 characters therefore makes the
    // Post, and so the constructor, throw. StConexaoAtiva is left unset.
    dts->Open();
    dts->Append();
    try {
        BancoDados()->SetAsString(banco);
        NomeServidor()->SetAsString(servidor);
        UsuarioBD()->SetAsString(usuario);
        SenhaBD()->SetAsString(senha);
        dts->Post();
    } catch (...) {
        // The half-filled entry is dropped before the error leaves, so none of it reaches the
        // file.
        dts->Cancel();
        throw;
    }
}

void TDmConfig::GravarArquivoConexao() const
{
    const QString caminho = CaminhoArquivoConexao();
    // QSaveFile writes to a temporary file and replaces the list only on commit; a failure before
    // that leaves the old file as it was.
    QSaveFile arquivo(caminho);
    auto falhar = [&caminho](const QString& detalhe) {
        throw EKelvora(QStringLiteral("Não foi possível gravar a lista de conexões \"%1\": %2")
                           .arg(QDir::toNativeSeparators(caminho), detalhe));
    };
    if (!arquivo.open(QIODevice::WriteOnly))
        falhar(arquivo.errorString());
    // The list carries database passwords: readable by its owner only, from the first byte.
    if (!arquivo.setPermissions(PermissoesPrivadas))
        falhar(arquivo.errorString());

    QXmlStreamWriter escritor(&arquivo);
    escritor.setAutoFormatting(true);
    escritor.writeStartDocument();
    escritor.writeStartElement(ElementoLista);
    escritor.writeAttribute(QStringLiteral("versao"), VersaoFormato);
    // A closed dataset writes an empty list, as on a first start.
    const int linhas = dts->Active() ? dts->RecordCount() : 0;
    for (int linha = 0; linha < linhas; ++linha) {
        escritor.writeEmptyElement(ElementoConexao);
        for (int i = 0; i < 7; ++i) {
            const TField* campo = dts->FieldByName(QLatin1String(NomesCampos[i]));
            const QVariant valor = dts->ValorNaLinha(linha, campo->Index());
            // Null values get no attribute, which LerLinhasArquivo reads back as null.
            if (valor.isNull())
                continue;
            // Booleans are written as the exact words the reader accepts. Every other value, the
            // scrambled password included, is written as its text.
            const QString texto = campo->DataType() == TFieldType::ftBoolean
                ? QString::fromLatin1(valor.toBool() ? "true" : "false")
                : valor.toString();
            escritor.writeAttribute(campo->FieldName(), texto);
        }
    }
    escritor.writeEndElement();
    escritor.writeEndDocument();
    // An XML error or a failed commit throws; the uncommitted temporary file is then discarded and
    // the old list kept.
    if (escritor.hasError() || !arquivo.commit())
        falhar(arquivo.errorString());
}

void TDmConfig::LerArquivoConexao()
{
    m_listaLida = false;
    const QString caminho = CaminhoArquivoConexao();
    std::vector<QVariantList> linhas;
    // A missing file reads as an empty list. The whole file is parsed before any row is appended,
    // so a read error leaves the dataset empty.
    if (QFileInfo::exists(caminho))
        linhas = LerLinhasArquivo(caminho);

    TControlesDesligados semControles(*dts);
    // While m_carregando is set, the handlers do nothing. The numbers come from the file, and the
    // passwords are already scrambled and must not be scrambled again. A reload after each Post
    // would also close the dataset in the middle of this load.
    m_carregando = true;
    try {
        for (const QVariantList& valores : linhas) {
            dts->Append();
            for (int i = 0; i < 7; ++i)
                dts->FieldByName(QLatin1String(NomesCampos[i]))->SetValue(valores[i]);
            dts->Post();
        }
        dts->First();
    } catch (...) {
        m_carregando = false;
        throw;
    }
    m_carregando = false;
    // Set only once every row is in, so a load that failed half way is never written back.
    m_listaLida = true;
}

// Closing writes the list through dtsBeforeClose and opening rereads it, so every saved change
// goes through the file. The entry with the given number becomes current again; with a null
// number, the first one does.
void TDmConfig::RecarregarLista(const QVariant& IdConexao)
{
    dts->Close();
    dts->Open();
    if (!IdConexao.isNull())
        dts->Locate(QStringLiteral("IdConexao"), IdConexao);
}

// ------------------------------------------------------------------------ dataset events

void TDmConfig::dtsAfterOpen(TDataSet& DataSet)
{
    try {
        LerArquivoConexao();
    } catch (...) {
        // A list that could not be read is never written back over the file.
        m_listaLida = false;
        DataSet.Close();
        throw;
    }
}

void TDmConfig::dtsBeforeClose(TDataSet& DataSet)
{
    // Skipped during a load, and after a failed read, so the file is never replaced by a partial
    // or empty list.
    if (m_carregando || !m_listaLida)
        return;
    // Only saved entries reach the file, never the text of an edit in progress.
    if (DataSet.EmEdicao())
        DataSet.Cancel();
    GravarArquivoConexao();
}

void TDmConfig::dtsBeforeInsert(TDataSet& DataSet)
{
    if (m_carregando)
        return;
    // The next number is one above the highest in the list. Numbers 1, 4 and 2 give 5, and an
    // empty list gives 1. Deleting the highest entry frees its number for reuse.
    const int indice = IdConexao()->Index();
    int maior = 0;
    for (int linha = 0; linha < DataSet.RecordCount(); ++linha)
        maior = qMax(maior, DataSet.ValorNaLinha(linha, indice).toInt());
    m_proximoIdConexao = maior + 1;
}

void TDmConfig::dtsNewRecord(TDataSet& DataSet)
{
    (void)DataSet;
    if (m_carregando)
        return;
    // New entries are local by default. StConexaoAtiva stays null until AtivarConexao sets it.
    IdConexao()->SetAsInteger(m_proximoIdConexao);
    StBDLocal()->SetAsBoolean(true);
}

void TDmConfig::dtsBeforePost(TDataSet& DataSet)
{
    (void)DataSet;
    if (m_carregando)
        return;
    // Every field but StConexaoAtiva must be filled.
    for (TField* campo : { IdConexao(), NomeServidor(), BancoDados(), UsuarioBD(), SenhaBD(), StBDLocal() })
        if (campo->IsNull())
            throw ECampoPreenchimentoInvalido(QStringLiteral("É necessário informar todos os campos."));

    const QString senha = SenhaBD()->AsString();
    // A field equal to the stored text means the password was not touched and is already
    // scrambled. Any other value is a newly typed password in plain text.
    if (senha == m_senhaArmazenada)
        return;
    if (senha.size() > TamanhoMaximoSenha)
        throw ECampoPreenchimentoInvalido(QStringLiteral("A senha deve conter apenas 10 caracteres."));
    // The scrambling works on Windows-1252 bytes: any other character would be stored as
    // '?' and the saved password would no longer be the one typed.
    if (DeAnsi(ParaAnsi(senha)) != senha)
        throw ECampoPreenchimentoInvalido(QStringLiteral("A senha contém caracteres não permitidos."));
    // The key comes from the entry's number, so unscrambling it later needs that same number
    // (ObterSenhaBD, AdicionarConexao).
    SenhaBD()->SetAsString(
        CifrarSenha(senha, ChaveSenhaConexao(IdConexao()->AsLargeInt()), static_cast<int>(senha.size())));
}

void TDmConfig::dtsAfterPost(TDataSet& DataSet)
{
    (void)DataSet;
    if (m_carregando)
        return;
    // Reloads, so the change is written at once and the saved entry is current again.
    RecarregarLista(IdConexao()->Value());
}

void TDmConfig::dtsBeforeDelete(TDataSet& DataSet)
{
    (void)DataSet;
    if (m_carregando)
        return;
    // A No calls Abortar before anything is deleted.
    if (!Dialogos().PerguntaSimNao(
            QStringLiteral("Mensagem de confirmação"), QStringLiteral("Confirma a exclusão?")))
        Abortar();
}

void TDmConfig::dtsAfterDelete(TDataSet& DataSet)
{
    if (m_carregando)
        return;
    // With entries left, the entry that is current after the deletion stays current across the
    // reload.
    RecarregarLista(DataSet.IsEmpty() ? QVariant() : IdConexao()->Value());
}

void TDmConfig::dtsAfterScroll(TDataSet& DataSet)
{
    // Keeps the current row's stored password as the baseline that dtsBeforePost and ObterSenhaBD
    // compare the field with.
    m_senhaArmazenada = DataSet.Active() ? SenhaBD()->AsString() : QString();
}

// ---------------------------------------------------------------------------- operations

QString TDmConfig::ObterSenhaBD() const
{
    const QString senha = SenhaBD()->AsString();
    // A field that differs from the stored text is a password being typed and is returned as
    // typed. An unchanged one is unscrambled with the entry's number as key.
    if (senha != m_senhaArmazenada)
        return senha;
    if (m_senhaArmazenada.isEmpty())
        return QString();
    return DecifrarSenha(m_senhaArmazenada, ChaveSenhaConexao(IdConexao()->AsLargeInt())).trimmed();
}

void TDmConfig::AtivarConexao(qint64 IdConexao)
{
    dts->CheckBrowseMode();
    // Marking whatever entry happens to be current would connect to the wrong database.
    if (dts->Lookup(QStringLiteral("IdConexao"), IdConexao, QStringLiteral("IdConexao")).isNull())
        throw ERegistroNaoEncontrado(QStringLiteral("Registro não encontrado"));
    const int indiceId = this->IdConexao()->Index();
    const int indiceAtiva = StConexaoAtiva()->Index();
    // Other active entries are collected by number first. Each Post below reloads the dataset, so
    // row positions from this scan would not survive, while Locate by number does.
    QVariantList ativas;
    for (int linha = 0; linha < dts->RecordCount(); ++linha) {
        const QVariant id = dts->ValorNaLinha(linha, indiceId);
        if (dts->ValorNaLinha(linha, indiceAtiva).toBool() && id.toLongLong() != IdConexao)
            ativas.append(id);
    }
    for (const QVariant& id : ativas) {
        if (!dts->Locate(QStringLiteral("IdConexao"), id))
            continue;
        dts->Edit();
        StConexaoAtiva()->SetAsBoolean(false);
        dts->Post();
    }
    // The reloads moved the cursor, so the target is found again. It is edited only when it is not
    // yet active, which avoids a needless write.
    if (!dts->Locate(QStringLiteral("IdConexao"), IdConexao))
        throw ERegistroNaoEncontrado(QStringLiteral("Registro não encontrado"));
    if (!StConexaoAtiva()->AsBoolean()) {
        dts->Edit();
        StConexaoAtiva()->SetAsBoolean(true);
        dts->Post();
    }
}

void TDmConfig::AdicionarConexao(const QString& Servidor, const QString& BancoDados, const QString& Usuario,
    const QString& Numero, const QString& SenhaCifrada)
{
    bool ok = false;
    // Numero is the number the entry had where it was exported and serves only as the key for the
    // password. The new entry gets its own number, and dtsBeforePost treats the plain password as
    // typed and scrambles it under that number.
    const qint64 numero = Numero.trimmed().toLongLong(&ok);
    if (!ok || numero <= 0)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido.").arg(Numero));
    const QString senha = DecifrarSenha(SenhaCifrada, ChaveSenhaConexao(numero)).trimmed();

    dts->Append();
    try {
        NomeServidor()->SetAsString(Servidor);
        this->BancoDados()->SetAsString(BancoDados);
        UsuarioBD()->SetAsString(Usuario);
        SenhaBD()->SetAsString(senha);
        dts->Post();
    } catch (...) {
        // Cancels only while the entry is still in edit; a failure after the Post has nothing to
        // cancel.
        if (dts->EmEdicao())
            dts->Cancel();
        throw;
    }
    // After the Post's reload the new entry is current, so its number is read from the field.
    AtivarConexao(IdConexao()->AsLargeInt());
}

bool TDmConfig::ProcurarConexao(const QString& Texto)
{
    // Case-insensitive search in server and database names, starting after the current entry and
    // wrapping once to the top. With A, B, C, B current and only A matching, the scan passes C,
    // reaches the end and finds A from the top. Starting at the end, one pass from the top
    // suffices. With no match the cursor is left at the end.
    const QString procurado = Texto.toUpper();
    auto procurar = [this, &procurado] {
        for (; !dts->Eof(); dts->Next()) {
            if (NomeServidor()->AsString().toUpper().contains(procurado)
                || BancoDados()->AsString().toUpper().contains(procurado))
                return true;
        }
        return false;
    };
    bool doInicio = false;
    if (dts->Eof()) {
        dts->First();
        doInicio = true;
    } else {
        dts->Next();
    }
    if (procurar())
        return true;
    if (doInicio)
        return false;
    dts->First();
    return procurar();
}

void TDmConfig::TestarConexao(const QString& Endereco, int Porta)
{
    // The address is registered as an alias of the server name before connecting, so the test goes
    // through it. An empty address or a port of 0 registers nothing.
    if (!Endereco.isEmpty() && Porta > 0)
        RegistrarEnderecoServidor(NomeServidor()->AsString(), Endereco, Porta);
    // A password still being typed is tested as typed.
    const QString senha = ObterSenhaBD();
    T_DmModeloConexao teste;
    try {
        CursorOcupado cursor;
        teste.Conectar(NomeServidor()->AsString(), UsuarioBD()->AsString(), senha, BancoDados()->AsString(),
            QGuiApplication::applicationDisplayName());
    } catch (const EKelvora& erro) {
        throw EKelvora(QStringLiteral("Conexão falhou.\r\n\r\n") + erro.Mensagem());
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& erro) {
        throw EKelvora(QStringLiteral("Conexão falhou.\r\n\r\n") + QString::fromUtf8(erro.what()));
    }
    // Reached only on success; on failure the test object is destroyed as the exception leaves.
    teste.Desconectar();
}

TArquivoConfiguracao TDmConfig::LerArquivoConfiguracao(const QString& Caminho)
{
    const TArquivoIni arquivo(Caminho);
    TArquivoConfiguracao lido;
    const QString numero = LerChave(arquivo, QStringLiteral("Numero"));
    lido.Servidor = LerChave(arquivo, QStringLiteral("Servidor"));
    lido.Endereco = LerChave(arquivo, QStringLiteral("Endereco"));
    const QString porta = LerChave(arquivo, QStringLiteral("Porta"));
    lido.BancoDados = LerChave(arquivo, QStringLiteral("BancoDados"));
    lido.Usuario = LerChave(arquivo, QStringLiteral("Usuario"));
    lido.Senha = LerChave(arquivo, QStringLiteral("Senha"));

    // Porta is optional but, when present, must be 0 to 65535. Numero must be a positive whole
    // number. Servidor, BancoDados, Usuario and Senha must be present, while Endereco is optional.
    bool ok = true;
    if (!porta.isEmpty()) {
        lido.Porta = porta.toInt(&ok);
        if (!ok || lido.Porta < 0 || lido.Porta > PortaMaxima)
            throw EKelvora(MsgArquivoInvalido);
    }
    if (!numero.isEmpty()) {
        lido.Numero = numero.toLongLong(&ok);
        if (!ok || lido.Numero <= 0)
            throw EKelvora(MsgArquivoInvalido);
    }
    if (numero.isEmpty() || lido.Servidor.isEmpty() || lido.BancoDados.isEmpty() || lido.Usuario.isEmpty()
        || lido.Senha.isEmpty())
        throw EKelvora(MsgArquivoInvalido);
    // What the list cannot hold, or an address the alias text cannot carry, is refused
    // before anything is written.
    if (lido.Servidor.size() > TamanhoNomeServidor || lido.BancoDados.size() > TamanhoBancoDados
        || lido.Usuario.size() > TamanhoUsuarioBD || lido.Senha.size() > TamanhoSenhaBD
        || lido.Endereco.contains(QLatin1Char(',')))
        throw EKelvora(MsgArquivoInvalido);
    try {
        // A trial unscramble under the given number refuses a Senha that DecifrarSenha cannot
        // convert, before anything is added.
        DecifrarSenha(lido.Senha, ChaveSenhaConexao(lido.Numero));
    } catch (const EConvertError&) {
        throw EKelvora(MsgArquivoInvalido);
    }
    return lido;
}

void TDmConfig::ImportarConfiguracao(const QString& Caminho)
{
    // Everything is checked before the alias is registered or the entry is added.
    const TArquivoConfiguracao lido = LerArquivoConfiguracao(Caminho);
    if (!lido.Endereco.isEmpty() && lido.Porta > 0)
        RegistrarEnderecoServidor(lido.Servidor, lido.Endereco, lido.Porta);
    // The entry is saved and made active before the test, so a failed test leaves it in the list.
    AdicionarConexao(lido.Servidor, lido.BancoDados, lido.Usuario, QString::number(lido.Numero), lido.Senha);
    // The alias, if any, is already in place.
    TestarConexao(QString(), 0);
}

void TDmConfig::ExportarConfiguracao(const QString& Caminho, const QString& Endereco, int Porta)
{
    // Nothing is written when there is no entry to export.
    if (!dts->Active() || dts->IsEmpty())
        return;
    dts->CheckBrowseMode();
    {
        // A fresh file holding only this entry; it carries a password, so it is private.
        QFile arquivo(Caminho);
        // Truncating leaves an empty private file, so no key or section from an earlier file
        // survives in what TArquivoIni then writes.
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || !arquivo.setPermissions(PermissoesPrivadas))
            throw EKelvora(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                               .arg(QDir::toNativeSeparators(Caminho), arquivo.errorString()));
    }
    TArquivoIni arquivo(Caminho);
    // The entry's number is written as Numero because an import needs it as the key to the
    // scrambled password below.
    arquivo.GravarTexto(SecaoArquivo, QStringLiteral("Numero"), QString::number(IdConexao()->AsLargeInt()));
    arquivo.GravarTexto(SecaoArquivo, QStringLiteral("Servidor"), NomeServidor()->AsString());
    arquivo.GravarTexto(SecaoArquivo, QStringLiteral("Endereco"), Endereco);
    // A Porta of 0 is written as is; importing it then registers no alias.
    arquivo.GravarInteiro(SecaoArquivo, QStringLiteral("Porta"), Porta);
    arquivo.GravarTexto(SecaoArquivo, QStringLiteral("BancoDados"), BancoDados()->AsString());
    arquivo.GravarTexto(SecaoArquivo, QStringLiteral("Usuario"), UsuarioBD()->AsString());
    arquivo.GravarTexto(SecaoArquivo, QStringLiteral("Senha"), SenhaBD()->AsString());
    QFile::setPermissions(Caminho, PermissoesPrivadas);
}

TEntradaConexao TDmConfig::EntradaAtual() const
{
    TEntradaConexao entrada;
    // With no entry, the default TEntradaConexao is returned.
    if (!dts->Active() || dts->IsEmpty())
        return entrada;
    entrada.IdConexao = IdConexao()->AsLargeInt();
    entrada.NomeServidor = NomeServidor()->AsString();
    entrada.BancoDados = BancoDados()->AsString();
    entrada.UsuarioBD = UsuarioBD()->AsString();
    // Returned as it stands in the field, which is the scrambled text for a saved entry.
    entrada.SenhaBD = SenhaBD()->AsString();
    return entrada;
}
