| The pen statements: points, lines, rectangle outlines and filled rectangles drawn at once with the 2-D
| pen through the drawing wrappers, the pens and draw mode they draw in, and moves of the pen. Pen sums
| wrap at 16 bits and the pen is never limited to the screen (the wrappers clamp what they draw). Nothing
| here makes a sprite node or a rectangle entry.

| $79 PLOT E E: pen := (x, y), and the pixel there.
	at	0x45986
R_045986:
	bsr.w	R_045eba
	bsr.w	R_045eac
	move.w	d7,g_pen.l
	move.w	d6,(g_pen+2).l
	move.w	d7,d0
	move.w	d6,d1
	bra.w	R_040fe8

| $7A LINE E E: a line from the pen to the pen + (dx, dy), where the pen goes.
	at	0x459a4
R_0459a4:
	bsr.w	R_045eba
	bsr.w	R_045eac
	movem.w	g_pen.l,d0-d1
	move.w	d0,d2
	add.w	d7,d2
	move.w	d1,d3
	add.w	d6,d3
	movem.w	d2-d3,g_pen.l
	bra.w	R_04100e

| $7B BOX E E: the outline of the rectangle between the pen (x, y) and (x2, y2) = the pen + (dx, dy), as
| four lines, each from where the last ended: along the pen's row, down to (x2, y2), back along y2, and
| up to the pen; every corner is drawn twice. Then the pen goes to (x2, y2). The line wrapper keeps
| D0-D3, from which each next edge is built.
	at	0x459d2
R_0459d2:
	bsr.w	R_045eba
	bsr.w	R_045eac
	movem.w	g_pen.l,d0-d1
	add.w	d0,d7				| x2
	add.w	d1,d6				| y2
	movea.w	d0,a1				| x, for the third edge
	move.w	d7,d2
	move.w	d1,d3
	bsr.w	R_04100e			| (x, y) to (x2, y)
	move.w	d2,d0
	move.w	d6,d3
	bsr.w	R_04100e			| (x2, y) to (x2, y2)
	move.w	d3,d1
	move.w	a1,d2
	bsr.w	R_04100e			| (x2, y2) to (x, y2)
	move.w	d2,d0
	move.w	(g_pen+2).l,d3
	bsr.w	R_04100e			| (x, y2) to (x, y)
	move.w	d7,g_pen.l
	move.w	d6,(g_pen+2).l
	rts

| $7C BAR E E: the filled rectangle between the pen and the pen + (dx, dy), where the pen goes.
	at	0x45a1e
R_045a1e:
	bsr.w	R_045eba
	bsr.w	R_045eac
	movem.w	g_pen.l,d0-d1
	move.w	d0,d2
	add.w	d7,d2
	move.w	d1,d3
	add.w	d6,d3
	movem.w	d2-d3,g_pen.l
	bra.w	R_04104a

| $7D INK E: the foreground pen (its low byte kept as the ink).
	at	0x45a4c
R_045a4c:
	bsr.w	R_045eba
	move.b	d7,g_pen_colors.l
	move.w	d7,d0
	bra.w	R_0410c2

| $BB PAPER E: the background pen (its low byte kept as the paper).
	at	0x45a5e
R_045a5e:
	bsr.w	R_045eba
	move.b	d7,(g_pen_colors+PEN_PAPER).l
	move.w	d7,d0
	bra.w	R_0410ea

| $7E MOVETO E E: pen x := the first, then pen y := the second.
	at	0x45a70
R_045a70:
	bsr.w	R_045eba
	move.w	d7,g_pen.l
	bsr.w	R_045eba
	move.w	d7,(g_pen+2).l
	rts

| $7F MOVEBY E E: pen x += the first, then pen y += the second.
	at	0x45a86
R_045a86:
	bsr.w	R_045eba
	add.w	d7,g_pen.l
	bsr.w	R_045eba
	add.w	d7,(g_pen+2).l
	rts

| $80 DRAWMODE E: the draw mode (its low byte kept as given; the wrapper makes a word of 3 into 4).
	at	0x45a9c
R_045a9c:
	bsr.w	R_045eba
	move.b	d7,(g_pen_colors+PEN_DRAW_MODE).l
	move.w	d7,d0
	bra.w	R_041112
