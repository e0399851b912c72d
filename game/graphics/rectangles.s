| The renderer's rectangles, moved in whole 16-pixel columns of all five planes: copied from the shown
| bitmap into the one being drawn, flushed from the one being drawn to the bitmap the display shows in
| single-buffer mode, and cleared in the one being drawn. Each takes its rectangle from g_region: the
| span starts at word column x1 >> 4 of rows y1 to y2 and is (x2 - x1 + 1) >> 4 words wide (width4 >> 2
| for the copy, which never reads x2), so an unaligned rectangle loses the pixels right of its span.
| A rectangle without a whole word or without a row is skipped: the blitter would take a width of 0 as
| 64 words, and the CPU copy would run 65,536 words. The renderer cuts every rectangle it hands over to
| the bitmap (the redraw regions, the full-redraw box and the listed copies of them), so none reaches
| past the screen.
	at	0x49a6a

| Copies the rectangle (x1, y1, y2 and width4 of g_region) from the shown bitmap into the bitmap being
| drawn, one blit per plane (the blits of E_049bcc, with the whole rectangle as one band). Keeps every
| register.
R_049a6a:
	movem.l	d0-d7/a0-a6,-(a7)
	lea	g_region.l,a0
	move.w	REGION_WIDTH4(a0),d0
	cmpi.w	#4,d0
	blt.w	9f			| no whole word, or a negative width
	lsr.w	#2,d0			| d0 = words
	move.w	BOX_Y2(a0),d1
	sub.w	BOX_Y1(a0),d1
	addq.w	#1,d1			| d1 = rows
	ble.w	9f
	moveq	#ROW_BYTES,d2
	sub.w	d0,d2
	sub.w	d0,d2			| d2 = modulo, from the end of one row's span to the next
	lsl.w	#6,d1
	add.w	d0,d1			| d1 = BLTSIZE: rows in bits 15-6, words in bits 5-0
	jsr	E_049ce4.l		| d3 = offset of the span's first word
	movea.l	g_front_planes.l,a3
	movea.l	g_back_planes.l,a4
	moveq	#0,d6			| one band
	bra.w	1f

| The flush's row blits, entered only by the branch of R_049d48 with D0 = its test value: one blit per
| plane and row, from the bitmap being drawn into g_planes_b. Keeps every register.
	.org	0x49bcc
E_049bcc:
	movem.l	d0-d7/a0-a6,-(a7)
	jsr	E_049cc0.l		| the span
	beq.w	9f
	move.w	d1,d6			| d6 = rows - 1: one band a row
	moveq	#64,d1
	add.w	d0,d1			| d1 = BLTSIZE of one row
	moveq	#ROW_BYTES,d5		| from one band to the next
	movea.l	g_back_planes.l,a3
	lea	g_planes_b.l,a4
| Bands of the span: one blit per plane from the planes of the list at A3 to those of the list at A4,
| each at offset D3 (D5 more for each next band), BLTSIZE D1; D6 = the bands - 1, D2 = the modulo.
1:	lea	CUSTOM.l,a5
	move.w	#0xffff,BLTAFWM(a5)
	move.w	#0xffff,BLTALWM(a5)
	move.w	d2,BLTAMOD(a5)
	move.w	d2,BLTDMOD(a5)
	move.w	#0x09f0,BLTCON0(a5)	| A and D, D = A
	clr.w	BLTCON1(a5)
	move.w	#DMA_SET_BLTPRI,DMACON(a5)
2:	movea.l	a3,a0
	movea.l	a4,a1
	moveq	#4,d7
3:	move.l	(a0)+,d4
	add.l	d3,d4
	move.l	d4,BLTAPT(a5)
	move.l	(a1)+,d4
	add.l	d3,d4
	move.l	d4,BLTDPT(a5)
	move.w	d1,BLTSIZE(a5)
4:	btst	#BBUSY_BIT,DMACONR(a5)
	bne.b	4b
	dbra	d7,3b
	add.l	d5,d3			| the next band
	dbra	d6,2b
	move.w	#DMA_CLR_BLTPRI,DMACON(a5)
9:	movem.l	(a7)+,d0-d7/a0-a6
	rts

| The span of g_region's rectangle, for the flush and the clear: D0.w = words, D1.w = rows - 1, D2.w =
| modulo (from the end of one row's span to the next), D3.l = offset of the span's first word. Z is set
| when the rectangle has no whole word or no row. Changes A0 and D4 as well. E_049ce4 gives the offset
| alone (with D0 = the words, which sets Z as above).
	.org	0x49cc0
E_049cc0:
	lea	g_region.l,a0
	move.w	BOX_X2(a0),d0
	sub.w	(a0),d0
	addq.w	#1,d0
	ble.b	9f			| a negative width
	lsr.w	#4,d0			| d0 = words
	beq.b	9f
	move.w	BOX_Y2(a0),d1
	sub.w	BOX_Y1(a0),d1		| d1 = rows - 1
	blt.b	9f
	moveq	#ROW_BYTES,d2
	sub.w	d0,d2
	sub.w	d0,d2			| d2 = modulo
E_049ce4:
	lea	g_region.l,a0
	move.w	BOX_Y1(a0),d3
	mulu.w	#ROW_BYTES,d3
	moveq	#0,d4
	move.w	(a0),d4			| x1
	lsr.w	#4,d4
	add.w	d4,d4
	add.l	d4,d3			| d3 = offset of the span's first word
	tst.w	d0			| a span: Z clear
	rts
9:	moveq	#0,d0			| none: Z set
	rts

| Flushes the rectangle (x1, y1, x2, y2 of g_region) from the bitmap being drawn into g_planes_b. The
| test value t = x2 - y1 + 1 (the right edge less the top row, not the width) picks the way: below 200
| or exactly 320, the CPU copies here, row by row and word by word, plane 4 first; otherwise the row
| blits at E_049bcc. Both leave the same pixels. D0 returns t; every other register is kept.
	at	0x49d48
R_049d48:
	move.w	(g_region+BOX_X2).l,d0
	sub.w	(g_region+BOX_Y1).l,d0
	addq.w	#1,d0			| d0 = t
	cmpi.w	#200,d0
	blt.b	1f
	cmpi.w	#320,d0
	bne.w	E_049bcc
1:	movem.l	d0-d7/a0-a6,-(a7)
	jsr	E_049cc0.l		| the span
	beq.w	9f
	movea.w	d2,a5			| a5 = modulo
	move.l	d3,d2			| d2 = offset
	subq.w	#1,d0
	movea.w	d0,a6			| a6 = words - 1, the count of each row
	movea.l	g_back_planes.l,a0
	movem.l	(a0),a0-a4		| a0-a4 = back planes 0-4
	movem.l	g_planes_b.l,d3-d7	| d3-d7 = shown planes 0-4
	sub.l	a0,d3
	sub.l	a1,d4
	sub.l	a2,d5
	sub.l	a3,d6
	sub.l	a4,d7			| each the distance from a back plane to its shown plane
	adda.l	d2,a0
	adda.l	d2,a1
	adda.l	d2,a2
	adda.l	d2,a3
	adda.l	d2,a4			| each back plane at the span's first word
2:	move.w	a6,d0
3:	move.w	(a4),0(a4,d7.l)
	move.w	(a3),0(a3,d6.l)
	move.w	(a2),0(a2,d5.l)
	move.w	(a1),0(a1,d4.l)
	move.w	(a0),0(a0,d3.l)
	addq.l	#2,a0
	addq.l	#2,a1
	addq.l	#2,a2
	addq.l	#2,a3
	addq.l	#2,a4
	dbra	d0,3b
	adda.l	a5,a0
	adda.l	a5,a1
	adda.l	a5,a2
	adda.l	a5,a3
	adda.l	a5,a4			| the next row's span
	dbra	d1,2b
9:	movem.l	(a7)+,d0-d7/a0-a6
	rts

| Clears the rectangle (x1, y1, x2, y2 of g_region) of the bitmap being drawn to colour 0: one blit per
| plane writing the constant 0 of the A data register. Keeps every register.
	at	0x49e32
R_049e32:
	movem.l	d0-d7/a0-a6,-(a7)
	jsr	E_049cc0.l		| the span
	beq.w	9f
	addq.w	#1,d1
	lsl.w	#6,d1
	add.w	d0,d1			| d1 = BLTSIZE: rows in bits 15-6, words in bits 5-0
	lea	CUSTOM.l,a5
	move.w	#DMA_SET_BLTPRI,DMACON(a5)
	clr.w	BLTADAT(a5)
	move.w	#0x01f0,BLTCON0(a5)	| D only, so A is the constant 0 of BLTADAT; D = A
	clr.w	BLTCON1(a5)
	move.w	#0xffff,BLTAFWM(a5)
	move.w	#0xffff,BLTALWM(a5)
	move.w	d2,BLTDMOD(a5)
	movea.l	g_back_planes.l,a1
	moveq	#4,d7
1:	move.l	(a1)+,d4
	add.l	d3,d4
	move.l	d4,BLTDPT(a5)
	move.w	d1,BLTSIZE(a5)
2:	btst	#BBUSY_BIT,DMACONR(a5)
	bne.b	2b
	dbra	d7,1b
	move.w	#DMA_CLR_BLTPRI,DMACON(a5)
9:	movem.l	(a7)+,d0-d7/a0-a6
	rts
