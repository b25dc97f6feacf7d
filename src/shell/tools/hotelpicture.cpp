// Draws the hotel picture that the main window shows behind its screens and writes it as a GIF.
// Run at build time: hotelpicture <output.gif>

#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace
{

// The picture's size in pixels; the sky, the ground and the star positions are measured against
// it.
constexpr int kWidth = 720;
constexpr int kHeight = 405;

void drawSky(QPainter& p)
{
    // The gradient runs from the top to three quarters of the height; below that the fill keeps
    // its last colour.
    QLinearGradient sky(0, 0, 0, kHeight * 0.75);
    sky.setColorAt(0.0, QColor(0x14, 0x21, 0x3d));
    sky.setColorAt(0.55, QColor(0x3d, 0x5a, 0x80));
    sky.setColorAt(1.0, QColor(0xf4, 0xa2, 0x61));
    p.fillRect(0, 0, kWidth, kHeight, sky);

    // The sun fades to fully transparent at its 70 pixel rim, so its edge blends into the sky.
    QRadialGradient sun(QPointF(585, 270), 70);
    sun.setColorAt(0.0, QColor(0xff, 0xe8, 0xa3));
    sun.setColorAt(0.45, QColor(0xff, 0xc9, 0x6b));
    sun.setColorAt(1.0, QColor(0xf4, 0xa2, 0x61, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(585, 270), 70, 70);

    p.setBrush(QColor(0xf1, 0xfa, 0xee));
    // Forty stars at fixed, scattered places in the top 140 pixels: star 1 lands at x = (97 + 31)
    // % 720 = 128, y = (53 + 11) % 140 = 64.
    for (int i = 0; i < 40; ++i) {
        const int x = (i * 97 + 31) % kWidth;
        const int y = (i * 53 + 11) % 140;
        p.drawEllipse(QPointF(x, y), 0.9, 0.9);
    }
}

// Lit and dark windows in a fixed, irregular pattern.
void drawWindows(QPainter& p, const QRect& area, int columns, int rows, int seed)
{
    // Each window sits in the middle of its grid cell: 56 per cent of the cell wide from 22 per
    // cent in, 55 per cent high from 20 per cent down.
    const double cellW = double(area.width()) / columns;
    const double cellH = double(area.height()) / rows;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Lit or dark depends only on row, column and seed, so every run draws the same
            // pattern, and three of the five remainders mean lit. For row 0, column 0, seed 3: 3 ×
            // 2654435761 wraps to 3668339987 in 32 bits, shifted right by 7 gives 28658906, and
            // 28658906 % 5 = 1, so that window is lit.
            const bool lit = ((r * 7 + c * 13 + seed) * 2654435761u >> 7) % 5 < 3;
            p.setBrush(lit ? QColor(0xff, 0xd1, 0x66) : QColor(0x2b, 0x3a, 0x4f));
            p.drawRect(QRectF(area.left() + c * cellW + cellW * 0.22, area.top() + r * cellH + cellH * 0.2,
                cellW * 0.56, cellH * 0.55));
        }
    }
}

void drawHotel(QPainter& p)
{
    const QColor wall(0xe9, 0xe4, 0xd8);
    const QColor wallShade(0xc9, 0xc2, 0xb0);
    p.setPen(Qt::NoPen);

    // Wings, then the tower in front of them.
    p.setBrush(wallShade);
    p.drawRect(QRect(180, 205, 120, 135));
    p.drawRect(QRect(420, 205, 120, 135));
    p.setBrush(wall);
    p.drawRect(QRect(285, 95, 150, 245));
    p.setBrush(QColor(0x8d, 0x99, 0xae));
    // Grey cornice strips across the top of the tower and of each wing, each a little wider than
    // the wall below it.
    p.drawRect(QRect(278, 88, 164, 10));
    p.drawRect(QRect(174, 198, 132, 8));
    p.drawRect(QRect(414, 198, 132, 8));

    // Each block has its own seed so the three window patterns differ.
    drawWindows(p, QRect(295, 110, 130, 170), 4, 7, 3);
    drawWindows(p, QRect(188, 215, 104, 95), 3, 4, 11);
    drawWindows(p, QRect(428, 215, 104, 95), 3, 4, 29);

    // The sign on the roof: a red board with a white H.
    p.setBrush(QColor(0x9b, 0x22, 0x26));
    p.drawRect(QRect(335, 52, 50, 36));
    p.setBrush(Qt::white);
    // The H is two white uprights joined by a short bar across their middle.
    p.drawRect(QRect(346, 58, 7, 24));
    p.drawRect(QRect(367, 58, 7, 24));
    p.drawRect(QRect(353, 67, 14, 6));

    // Entrance with its awning.
    p.setBrush(QColor(0x5c, 0x3d, 0x2e));
    // A dark door frame with a lit doorway inset 5 pixels at each side and at the top.
    p.drawRect(QRect(342, 295, 36, 45));
    p.setBrush(QColor(0xff, 0xd1, 0x66));
    p.drawRect(QRect(347, 300, 26, 40));
    // A trapezoid over the door, 76 pixels wide at its lower edge and 60 at its upper.
    QPainterPath awning;
    awning.moveTo(322, 292);
    awning.lineTo(398, 292);
    awning.lineTo(390, 280);
    awning.lineTo(330, 280);
    awning.closeSubpath();
    p.setBrush(QColor(0x9b, 0x22, 0x26));
    p.drawPath(awning);
}

void drawGround(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2d, 0x4a, 0x3e));
    // Ground from y = 340, where the walls end, to the bottom edge: 65 pixels.
    p.drawRect(QRect(0, 340, kWidth, kHeight - 340));
    p.setBrush(QColor(0x4a, 0x4e, 0x58));
    // The drive widens from 40 pixels at the door to 200 at the bottom edge.
    QPainterPath drive;
    drive.moveTo(340, 340);
    drive.lineTo(380, 340);
    drive.lineTo(460, kHeight);
    drive.lineTo(260, kHeight);
    drive.closeSubpath();
    p.drawPath(drive);

    // Shrubs along the front.
    p.setBrush(QColor(0x3a, 0x6b, 0x4f));
    // The shrubs leave a gap between 300 and 420 where the drive meets the building.
    for (int x : { 150, 200, 250, 300, 420, 470, 520, 570 })
        p.drawEllipse(QPointF(x, 342), 22, 13);
    // Two palms at the sides.
    for (int x : { 95, 625 }) {
        p.setBrush(QColor(0x5c, 0x3d, 0x2e));
        p.drawRect(QRect(x - 4, 240, 8, 102));
        p.setBrush(QColor(0x2f, 0x5d, 0x45));
        // Six fronds, one every 60 degrees, each an ellipse starting at the top of the trunk; save
        // and restore keep each rotation from adding to the next one and from reaching later
        // drawing.
        for (int angle = 0; angle < 360; angle += 60) {
            p.save();
            p.translate(x, 240);
            p.rotate(angle);
            p.drawEllipse(QRectF(0, -7, 48, 14));
            p.restore();
        }
    }
}

// A GIF whose codes all stay nine bits wide: a clear code before the string table would grow
// past that, so no compression is attempted and any reader can decode it.
class GifWriter
{
public:
    // Writes into the caller's array, which must outlive the writer.
    explicit GifWriter(QByteArray& out)
        : m_out(out)
    {
    }

    // Expects an 8-bit indexed image; writes the header, the screen size, a 256-entry colour
    // table, one image and the trailer, in that order.
    void write(const QImage& indexed)
    {
        m_out.append("GIF89a", 6);
        word(indexed.width());
        word(indexed.height());
        byte(0xF7); // global colour table of 256 entries, 8 bits per primary
        // Background colour index 0 and no pixel aspect ratio.
        byte(0);
        byte(0);
        const QList<QRgb> colours = indexed.colorTable();
        for (int i = 0; i < 256; ++i) {
            // A shorter colour table is padded with black so that the 256 entries the header
            // promises are all there.
            const QRgb c = i < colours.size() ? colours[i] : 0;
            byte(qRed(c));
            byte(qGreen(c));
            byte(qBlue(c));
        }
        // Image descriptor: placed at 0,0, full size, with no local colour table and not
        // interlaced.
        byte(0x2C);
        word(0);
        word(0);
        word(indexed.width());
        word(indexed.height());
        byte(0);
        byte(8); // minimum code size

        // Each pixel goes out as its own literal code. After a clear the decoder's next table
        // entry is 258 and each further code adds one, so 250 codes bring it to at most 507, below
        // 512, where codes would widen to ten bits.
        int sinceClear = 0;
        code(kClear);
        for (int y = 0; y < indexed.height(); ++y) {
            const uchar* line = indexed.constScanLine(y);
            for (int x = 0; x < indexed.width(); ++x) {
                if (sinceClear == 250) {
                    code(kClear);
                    sinceClear = 0;
                }
                code(line[x]);
                ++sinceClear;
            }
        }
        code(kEnd);
        // The bits of a last partial byte are padded with zeros into one more byte.
        if (m_bitCount > 0)
            dataByte(uchar(m_bits));
        // The final, possibly short sub-block, then the zero-length block that ends the image
        // data, then the trailer byte.
        flushBlock();
        byte(0);
        byte(0x3B);
    }

private:
    static constexpr int kClear = 256;
    static constexpr int kEnd = 257;

    // Only the low 8 bits are kept; word() writes the low byte first.
    void byte(int value) { m_out.append(char(value & 0xFF)); }
    void word(int value)
    {
        byte(value);
        byte(value >> 8);
    }
    void code(int value)
    {
        // Codes are packed from the lowest bit up. At most 7 bits stay pending after each call, so
        // 7 + 9 = 16 bits always fit in the 32-bit buffer.
        m_bits |= quint32(value) << m_bitCount;
        m_bitCount += 9;
        while (m_bitCount >= 8) {
            dataByte(uchar(m_bits & 0xFF));
            m_bits >>= 8;
            m_bitCount -= 8;
        }
    }
    void dataByte(uchar value)
    {
        m_block.append(char(value));
        // Image data goes out in sub-blocks of at most 255 bytes, each led by its length byte.
        if (m_block.size() == 255)
            flushBlock();
    }
    void flushBlock()
    {
        // An empty block is never written, since a zero length would end the image data early.
        if (m_block.isEmpty())
            return;
        byte(m_block.size());
        m_out.append(m_block);
        m_block.clear();
    }

    QByteArray& m_out;
    QByteArray m_block;
    // Bits not yet written, lowest first, and how many of them there are.
    quint32 m_bits = 0;
    int m_bitCount = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    // Exit code 2 for wrong usage, 1 when the file cannot be written, 0 on success.
    if (argc != 2) {
        std::fprintf(stderr, "usage: hotelpicture <output.gif>\n");
        return 2;
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    {
        // The painter lives in its own scope, so it has finished with the image before the image
        // is converted.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Drawn back to front: the sky, then the hotel over it, then the ground and plants in
        // front.
        drawSky(painter);
        drawHotel(painter);
        drawGround(painter);
    }
    // Reduced to at most 256 colours with dithering, the indexed form GifWriter reads.
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);

    QByteArray gif;
    GifWriter(gif).write(indexed);
    QFile file(QString::fromLocal8Bit(argv[1]));
    // A short write fails just as a failed open does.
    if (!file.open(QIODevice::WriteOnly) || file.write(gif) != gif.size()) {
        std::fprintf(stderr, "hotelpicture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
