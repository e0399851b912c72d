| Drawing through the graphics library on the game screen's RastPort: a pixel, a line and a filled
| rectangle with their coordinates brought onto the 320 x 200 screen, and the foreground pen, background
| pen and draw mode, of which the wrappers keep their own copies. The library is reached through
| g_gfx_base in A6, which is saved and restored around every call, with A1 = g_rastport.

| The pixel at (D0.w, D1.w), clamped to the screen, in the foreground pen. Keeps every register.
	at	0x40fe8
R_040fe8:
	movem.l	d0-d3/a1/a6,-(a7)
	bsr.w	E_04108a
	movea.l	g_rastport.l,a1
	movea.l	g_gfx_base.l,a6
	jsr	LVO_WRITE_PIXEL(a6)
	movem.l	(a7)+,d0-d3/a1/a6
	rts

| A line from (D0.w, D1.w) to (D2.w, D3.w), each end clamped to the screen on its own (an end outside it
| is moved onto its edge, so the slope may change), in the RastPort's pens and draw mode. Keeps every
| register.
	at	0x4100e
R_04100e:
	movem.l	d0-d3/a1/a6,-(a7)
	bsr.w	E_04108a			| the start
	exg	d0,d2
	exg	d1,d3
	bsr.w	E_04108a			| the end
	exg	d0,d2
	exg	d1,d3
	movea.l	g_rastport.l,a1
	movea.l	g_gfx_base.l,a6
	jsr	LVO_MOVE(a6)
	move.w	d2,d0
	move.w	d3,d1
	movea.l	g_rastport.l,a1
	jsr	LVO_DRAW(a6)
	movem.l	(a7)+,d0-d3/a1/a6
	rts

| The filled rectangle between the corners (D0.w, D1.w) and (D2.w, D3.w), both included, ordered and
| clamped to the screen, in the foreground pen. Keeps every register.
	at	0x4104a
R_04104a:
	movem.l	d0-d3/a1/a6,-(a7)
	bsr.w	R_041070
	movea.l	g_rastport.l,a1
	movea.l	g_gfx_base.l,a6
	jsr	LVO_RECT_FILL(a6)
	movem.l	(a7)+,d0-d3/a1/a6
	rts

| Orders the corners (D0, D1) and (D2, D3) in place, so that D0 <= D2 and D1 <= D3 (x2 <= x1 exchanges
| D0 and D2, y2 <= y1 exchanges D1 and D3, whole longs), then clamps both to the screen. E_04108a clamps
| the one point D0.w, D1.w: x to 0-319, y to 0-199. Touches no other register.
	at	0x41070
R_041070:
	cmp.w	d0,d2
	bgt.b	1f
	exg	d0,d2
1:	cmp.w	d1,d3
	bgt.b	2f
	exg	d1,d3
2:	exg	d0,d2
	exg	d1,d3
	jsr	E_04108a.l			| the second corner
	exg	d0,d2
	exg	d1,d3
E_04108a:
	tst.w	d0
	bpl.b	3f
	clr.w	d0
	bra.b	4f
3:	cmpi.w	#SCREEN_WIDTH-1,d0
	ble.b	4f
	move.w	#SCREEN_WIDTH-1,d0
4:	tst.w	d1
	bpl.b	5f
	clr.w	d1
	bra.b	6f
5:	cmpi.w	#SCREEN_HEIGHT-1,d1
	ble.b	6f
	move.w	#SCREEN_HEIGHT-1,d1
6:	rts

| The foreground pen := D0 (its low byte kept in g_apen). Keeps every register.
	at	0x410c2
R_0410c2:
	movem.l	d0/a1/a6,-(a7)
	move.b	d0,g_apen.l
	movea.l	g_rastport.l,a1
	movea.l	g_gfx_base.l,a6
	jsr	LVO_SET_APEN(a6)
	movem.l	(a7)+,d0/a1/a6
	rts

| The background pen := D0 (its low byte kept in g_bpen). Keeps every register.
	at	0x410ea
R_0410ea:
	movem.l	d0/a1/a6,-(a7)
	move.b	d0,g_bpen.l
	movea.l	g_rastport.l,a1
	movea.l	g_gfx_base.l,a6
	jsr	LVO_SET_BPEN(a6)
	movem.l	(a7)+,d0/a1/a6
	rts

| The draw mode := D0.w, a word of 3 made 4 (so a script's 3 selects INVERSVID; the low byte of what is
| passed kept in g_drmd). Keeps every register.
	at	0x41112
R_041112:
	movem.l	d0/a1/a6,-(a7)
	cmpi.w	#3,d0
	bne.b	1f
	moveq	#4,d0
1:	move.b	d0,g_drmd.l
	movea.l	g_rastport.l,a1
	movea.l	g_gfx_base.l,a6
	jsr	LVO_SET_DRMD(a6)
	movem.l	(a7)+,d0/a1/a6
	rts
