/*
 * Builds random demo clients and portrait JPEGs from the class's one QRandomGenerator, so the same
 * seed and the same sequence of calls give the same results. Proximo draws a sex, a name from the
 * fixed lists and a type from a 1..100 roll, then fills either a school year from Series or a
 * staff role, plus contact fields. Foto takes its colours and hair size from the same generator,
 * so calling it between clients changes every later client. NomeTipo gives each type its display
 * name.
 */
#include "server/GeradorClientesDemo.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

namespace {

const char* const NomesFemininos[] = { "Ana", "Beatriz", "Camila", "Débora", "Eduarda", "Fernanda",
    "Gabriela", "Helena", "Isabela", "Júlia", "Larissa", "Letícia", "Luíza", "Manuela", "Maria Clara",
    "Mariana", "Natália", "Patrícia", "Rafaela", "Sofia", "Tainá", "Valentina", "Vitória", "Yasmin", "Lívia",
    "Cecília", "Alícia", "Lorena", "Giovanna", "Heloísa" };
const char* const NomesMasculinos[] = { "André", "Arthur", "Bernardo", "Caio", "Daniel", "Davi", "Eduardo",
    "Enzo", "Felipe", "Gabriel", "Guilherme", "Heitor", "Igor", "João Pedro", "José", "Lucas", "Matheus",
    "Miguel", "Nicolas", "Otávio", "Pedro Henrique", "Rafael", "Samuel", "Thiago", "Vinícius", "Vítor",
    "Antônio", "Benício", "Cauã", "Lorenzo" };
const char* const Sobrenomes[]
    = { "Silva", "Santos", "Oliveira", "Souza", "Rodrigues", "Ferreira", "Alves", "Pereira", "Lima", "Gomes",
          "Ribeiro", "Carvalho", "Araújo", "Almeida", "Conceição", "Simões", "Gonçalves", "Brandão",
          "Magalhães", "Assunção", "Falcão", "Monteiro", "Cardoso", "Teixeira", "Peçanha", "Romão", "Nóbrega",
          "Guimarães", "Barbosa", "Damásio", "Lopes", "Mendonça", "Antunes", "Fontes", "Müller" };
// Half of the entries are empty, so half the names have no particle. A particle carries its own
// trailing space, which is why Proximo's format joins %3 and %4 with no space between them.
const char* const Particulas[] = { "", "", "", "da ", "de ", "dos " };
const char* const Bairros[] = { "Centro", "Cambuí", "Taquaral", "Barão Geraldo", "Jardim Guanabara",
    "Vila Itapura", "Botafogo", "Castelo", "Nova Campinas", "Jardim Proença" };
// The first city is listed three times, so it is drawn 3 times in 7.
const char* const Cidades[]
    = { "Campinas", "Campinas", "Campinas", "Valinhos", "Vinhedo", "Paulínia", "Sumaré" };
const char* const Disciplinas[] = { "Matemática", "Português", "História", "Geografia", "Ciências",
    "Educação Física", "Inglês", "Artes", "Física", "Química" };
const char* const Setores[] = { "Secretaria", "Manutenção", "Biblioteca", "Portaria", "Cozinha",
    "Coordenação pedagógica", "Tesouraria" };

// Idade is subtracted from the fixed year in Proximo to give the pupil's birth year.
struct TSerie
{
    const char* Curso;
    const char* Ano;
    int Idade;
};

const TSerie Series[] = {
    { "Ensino Fundamental I", "1º ano", 6 },
    { "Ensino Fundamental I", "2º ano", 7 },
    { "Ensino Fundamental I", "3º ano", 8 },
    { "Ensino Fundamental I", "4º ano", 9 },
    { "Ensino Fundamental I", "5º ano", 10 },
    { "Ensino Fundamental II", "6º ano", 11 },
    { "Ensino Fundamental II", "7º ano", 12 },
    { "Ensino Fundamental II", "8º ano", 13 },
    { "Ensino Fundamental II", "9º ano", 14 },
    { "Ensino Médio", "1ª série", 15 },
    { "Ensino Médio", "2ª série", 16 },
    { "Ensino Médio", "3ª série", 17 },
};

// The lists hold UTF-8 literals with accents, so they must be decoded as UTF-8 and not as Latin-1.
QString U(const char* texto)
{
    return QString::fromUtf8(texto);
}

// Form D splits an accented letter into its base letter and a combining mark, and the regex then
// drops everything outside a–z: marks, spaces and digits. For example, "Júlia" becomes "julia".
QString SemAcentos(const QString& texto)
{
    QString t = texto.normalized(QString::NormalizationForm_D).toLower();
    t.remove(QRegularExpression(QStringLiteral("[^a-z]")));
    return t;
}

} // namespace

QString GeradorClientesDemo::NomeTipo(TTipo tipo)
{
    switch (tipo) {
    case TTipo::Aluno:
        return QStringLiteral("Aluno");
    case TTipo::AlunoIntegral:
        return QStringLiteral("Aluno integral");
    case TTipo::Professor:
        return QStringLiteral("Professor");
    case TTipo::Funcionario:
        return QStringLiteral("Funcionário");
    }
    return {};
}

GeradorClientesDemo::TCliente GeradorClientesDemo::Proximo(int numero)
{
    TCliente c;
    // Every draw moves the generator on, so adding, removing or reordering a draw changes all the
    // clients that follow.
    const bool feminino = m_aleatorio.bounded(2) == 0;
    const QString primeiro = U(feminino ? Algum(NomesFemininos) : Algum(NomesMasculinos));
    const QString sobrenome1 = U(Algum(Sobrenomes));
    const QString sobrenome2 = U(Algum(Sobrenomes));
    c.Nome = QStringLiteral("%1 %2 %3%4").arg(primeiro, sobrenome1, U(Algum(Particulas)), sobrenome2);
    c.Sexo = feminino ? QStringLiteral("F") : QStringLiteral("M");
    // The roll picks the type. 1–72 gives Aluno (72%), 73–88 gives AlunoIntegral (16%), 89–95
    // gives Professor (7%) and 96–100 gives Funcionario (5%).
    const int sorteio = Entre(1, 100);
    const int ano = 2026;
    if (sorteio <= 88) {
        c.Tipo = sorteio <= 72 ? TTipo::Aluno : TTipo::AlunoIntegral;
        const TSerie& serie = Algum(Series);
        c.Curso = U(serie.Curso);
        c.Ano = U(serie.Ano);
        c.Turma = QString(QChar(u'A' + Entre(0, 3)));
        // The day is capped at 28, so every month yields a valid QDate.
        c.Nascimento = QDate(ano - serie.Idade, Entre(1, 12), Entre(1, 28));
        // Enrolment numbers of the older system carry the year and a "/".
        c.Login = numero % 5 == 0
            ? QStringLiteral("%1/%2").arg(ano - Entre(0, 9)).arg(numero, 4, 10, QLatin1Char('0'))
            : QStringLiteral("%1%2").arg(ano % 100).arg(numero, 6, 10, QLatin1Char('0'));
        c.Saldo = Money::DeBruto(qint64(Entre(0, 15000)) * 100);
    } else {
        c.Tipo = sorteio <= 95 ? TTipo::Professor : TTipo::Funcionario;
        c.Curso = c.Tipo == TTipo::Professor ? QStringLiteral("Professores") : QStringLiteral("Funcionários");
        c.Ano = U(c.Tipo == TTipo::Professor ? Algum(Disciplinas) : Algum(Setores));
        c.Nascimento = QDate(ano - Entre(24, 62), Entre(1, 12), Entre(1, 28));
        // Staff logins are "90" followed by the six-digit padded number. For example, numero 42
        // gives "90000042".
        c.Login = QStringLiteral("90%1").arg(numero, 6, 10, QLatin1Char('0'));
        // Staff may owe the canteen: their types allow a negative balance.
        c.Saldo = Money::DeBruto(qint64(Entre(-6000, 12000)) * 100);
        // The address uses only the first word of the first name and the second surname. For
        // example, "Maria Clara … Müller" gives "maria.muller" before the domain.
        c.Email = SemAcentos(primeiro.section(QLatin1Char(' '), 0, 0)) + QLatin1Char('.')
            + SemAcentos(sobrenome2) + QStringLiteral("@escolademo.edu.br");
    }
    c.Celular = QStringLiteral("(19) 9%1-%2").arg(Entre(1000, 9999)).arg(Entre(1000, 9999));
    c.Bairro = U(Algum(Bairros));
    c.Cidade = U(Algum(Cidades));
    // Each group is padded to three digits. For example, 7 gives "007".
    c.Cep = QStringLiteral("13%1-%2")
                .arg(Entre(0, 999), 3, 10, QLatin1Char('0'))
                .arg(Entre(0, 999), 3, 10, QLatin1Char('0'));
    return c;
}

QByteArray GeradorClientesDemo::Foto()
{
    static const QColor fundos[] = { QColor(0xdbe9f6), QColor(0xf6e7db), QColor(0xe3f2e1), QColor(0xeee3f5) };
    static const QColor peles[] = { QColor(0xf1c7a5), QColor(0xd9a27c), QColor(0xa86f4c), QColor(0x6e4630) };
    static const QColor cabelos[]
        = { QColor(0x2b1d14), QColor(0x5a3a22), QColor(0xc9a35b), QColor(0x111111) };
    static const QColor camisas[]
        = { QColor(0x1f4e8c), QColor(0xb8322a), QColor(0x2f7d4a), QColor(0xe0e0e0) };
    QImage imagem(100, 120, QImage::Format_RGB32);
    imagem.fill(Algum(fundos));
    {
        QPainter p(&imagem);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Algum(camisas));
        p.drawEllipse(QRectF(12, 82, 76, 70));
        const QColor pele = Algum(peles);
        p.setBrush(pele);
        p.drawRect(QRectF(42, 68, 16, 18));
        p.setBrush(Algum(cabelos));
        // Hair ellipse: the left edge moves left by cabelo/3 while the width grows by 2·cabelo/3,
        // so it stays centred at x = 50. For cabelo 12 the rect is x 22, width 56, height 56. The
        // face is drawn next, on top of it.
        const int cabelo = Entre(0, 12);
        p.drawEllipse(QRectF(26 - cabelo / 3.0, 18, 48 + cabelo / 1.5, 44 + cabelo));
        p.setBrush(pele);
        p.drawEllipse(QRectF(30, 26, 40, 48));
        p.setBrush(QColor(0x222222));
        p.drawEllipse(QRectF(40, 44, 5, 5));
        p.drawEllipse(QRectF(55, 44, 5, 5));
        p.setPen(QPen(QColor(0x8a3b2e), 2));
        // Qt arc angles are in 1/16 degree. The arc starts at 200° and spans 140°, covering the
        // lower part of the ellipse.
        p.drawArc(QRectF(42, 52, 16, 10), 200 * 16, 140 * 16);
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "JPG", 85);
    return jpeg;
}
