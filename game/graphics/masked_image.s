| Masked images: a sprite frame drawn over the background with its colour 0 transparent, and what the
| masked and the opaque path share: the blit geometry with the mirroring, and the end of a draw.

| The masked image path (kinds 0 and $10), entered by the branch of R_04abde with A0 = the node, A2 =
| the frame header and D4-D7 = the clipped box x1c, y1c, x2c, y2c. One blit per plane through the
| frame's mask: A the mask, B the frame's plane, C and D the bitmap, D = A.B + ~A.C, A and B shifted
| right by sx & 15 together. Planes past the frame's colour planes are cleared under the mask.
|
| A mask built into g_mask_buffer must end inside the chip block (6000 bytes past g_mirror_buffer):
| when the whole mask would not fit, the rows are drawn in bands whose masks fit, each band building
| its mask and blitting its rows, which gives the same picture.
|
| Returns to the caller of R_04abde; keeps no register.

	at	0x49f48

| The band frame on the stack, below the two registers the second mirroring call needs.
	.set	MB_MAX, 0		| rows a band may have
	.set	MB_LEFT, 2		| rows still to draw
	.set	MB_PLANES, 4		| 4 x the frame's colour planes: the first plane cleared
	.set	MB_CON1, 6		| BLTCON1: sx & 15 in bits 15-12 (B's shift)
	.set	MB_CON0, 8		| BLTCON0 of a colour plane
	.set	MB_CON0_CLEAR, 10	| BLTCON0 of a plane the frame lacks
	.set	MB_SIZE, 12

R_049f48:
	jsr	E_049f76.l		| the blit geometry, and the mirroring
	bra.w	20f

| The end of an image draw, for the masked and the opaque path: BLTPRI cleared, a frame mirrored in
| place mirrored back (the mirroring's inputs D1, D4, D7, A4 and A6 as for the first call), and
| g_mirror_buffered cleared. Returns to the caller of R_04abde.
E_049f52:
	move.w	#DMA_CLR_BLTPRI,(CUSTOM+DMACON).l
	tst.b	NODE_HANDLE(a6)
	beq.b	1f
	tst.b	g_mirror_buffered.l
	bne.b	1f
	jsr	R_04a410.l		| mirror the frame's data back
1:	clr.b	g_mirror_buffered.l
	rts

| The blit geometry of an image draw, for the masked and the opaque path: called with A0 = the node,
| A2 = the frame header and D4-D7 = the clipped box, it leaves A6 = the node, A4 = the frame header,
| A5 = the plane list drawn into, the word masks, D3.l = destination offset, D5.w = destination modulo,
| D6.w = the shift s, D7.w = the BLTSIZE value, A0 = source base, D2.l = source offset, D4.l = plane
| step, A2 = source modulo, D1.w = 2 x words x rows, and A1 = 4 x the frame's colour planes (the first
| plane cleared). A shifted frame is blitted one word wider than the 16-pixel columns the box touches,
| starting one column to the left; the word masks keep A to the frame's own pixels inside those columns.
| A mirrored node's rows are mirrored (R_04a410): the source is then a mirrored copy, or the frame's
| own data mirrored in place, which E_049f52 mirrors back.
E_049f76:
	movea.l	a0,a6			| the node
	movea.l	a2,a4			| the frame header
	movea.l	g_back_planes.l,a5	| the plane list drawn into
	clr.w	g_first_word_mask.l
	clr.w	g_last_word_mask.l
	sub.w	d5,d7
	addq.w	#1,d7			| d7 = rows
	ori.w	#15,d6			| d6 = x2c | 15, the last blitted pixel
	andi.w	#0xfff0,d4		| d4 = x1c & $FFF0, the first blitted pixel
	move.w	d6,d1
	sub.w	d4,d1
	addq.w	#1,d1
	lsr.w	#4,d1			| d1 = the columns the box touches
	moveq	#15,d0
	and.w	NODE_SX(a6),d0		| d0 = s, the shift
	bne.b	1f
	move.w	#0xffff,g_last_word_mask.l	| unshifted: the whole last word, no extra one
	bra.b	2f
1:	addq.w	#1,d1			| shifted: one word more than the columns
	move.w	FRAME_WIDTH1(a4),d2
	add.w	NODE_SX(a6),d2		| x2u
	cmp.w	d6,d2
	ble.b	2f			| the frame ends in the last column: its bits come from the word before
	moveq	#-1,d2
	lsl.w	d0,d2
	move.w	d2,g_last_word_mask.l	| it goes on past the last column: $FFFF << s
2:	move.w	d5,d2
	sub.w	NODE_SY(a6),d2		| d2 = y1c - sy, the frame's first visible row
	mulu.w	#ROW_BYTES,d5
	move.w	d4,d3
	lsr.w	#3,d3			| (x1c >> 4) * 2
	add.w	d5,d3
	ext.l	d3			| d3 = destination offset
	tst.w	d0
	beq.b	3f
	subq.l	#2,d3			| a shifted blit starts one column to the left
3:	moveq	#ROW_BYTES,d5
	sub.w	d1,d5
	sub.w	d1,d5			| d5 = destination modulo
	move.w	FRAME_WIDTH1(a4),d6
	addq.w	#1,d6
	lsr.w	#3,d6			| d6 = R, the frame's row bytes
	mulu.w	d6,d2
	ext.l	d2			| d2 = source offset of the first visible row
	sub.w	NODE_SX(a6),d4		| d4 = k = (x1c & $FFF0) - sx
	bmi.b	5f
	lsr.w	#4,d4
	add.w	d4,d4
	ext.l	d4
	add.l	d4,d2			| the frame begins at or left of the first column: from its word there
	moveq	#-1,d4
	tst.w	d0
	beq.b	4f
	lsl.w	d0,d4
	not.w	d4			| shifted: the low s bits
4:	move.w	d4,g_first_word_mask.l
	bra.b	6f
5:	subq.l	#2,d2			| it begins inside the first column: the word before adds nothing
6:	move.w	FRAME_HEIGHT1(a4),d4
	addq.w	#1,d4
	mulu.w	d6,d4			| d4 = P, the bytes of one frame plane
	sub.w	d1,d6
	sub.w	d1,d6
	movea.w	d6,a2			| a2 = source modulo
	lea	FRAME_PLANES(a4),a0	| a0 = source base
	move.w	d0,d6			| d6 = s
	move.w	d7,d0
	lsl.w	#6,d7
	add.w	d1,d7			| d7 = BLTSIZE value
	mulu.w	d0,d1
	add.w	d1,d1			| d1 = 2 x words x rows, the bytes of one plane's blit
	tst.b	NODE_HANDLE(a6)
	beq.b	8f
	jsr	R_04a410.l		| mirror the rows the blits read
	tst.b	g_mirror_buffered.l
	beq.b	8f
	movea.l	g_mirror_planes.l,a0	| a copy: read it instead, its rows packed one after another
	moveq	#0,d4
	move.w	g_mirror_plane_bytes.l,d4
	moveq	#0,d2
	suba.l	a2,a2
	tst.w	d6
	bne.b	7f
	addq.w	#2,a2			| unshifted: the copy's rows hold a spare word
	bra.b	71f
7:	move.w	g_bbox.l,d0
	andi.w	#0xfff0,d0
	cmp.w	NODE_SX(a6),d0
	bgt.b	71f
	moveq	#-2,d2			| not clipped on the left: from the word before each row
	subq.w	#2,a2			| and the rows step back by it
71:	move.w	(g_bbox+BOX_X2).l,d0
	ori.w	#15,d0
	move.w	FRAME_WIDTH1(a4),d1	| (d1 is free: a copy is not mirrored back)
	add.w	NODE_SX(a6),d1
	cmp.w	d0,d1
	bgt.b	8f
	subq.w	#2,a2			| the frame ends in the last column: the copy's rows end there too
8:	movea.w	#20,a1			| a1 = 4 x the frame's colour planes: the first plane cleared
	tst.b	g_five_planes.l
	bne.b	9f
	movea.w	#8,a1
	btst	#FLAG_TWO_PLANES,g_image_flags.l
	bne.b	9f
	movea.w	#12,a1
	btst	#FLAG_THREE_PLANES,g_image_flags.l
	bne.b	9f
	movea.w	#16,a1
9:	rts

| The masked blits: per band, the mask, then one blit per plane.
20:	movem.l	d1/d7,-(a7)		| the inputs of the second mirroring call
	lea	-MB_SIZE(a7),a7
	lea	CUSTOM.l,a3
	move.w	d6,d0
	ror.w	#4,d0			| s << 12
	move.w	d0,MB_CON1(a7)
	ori.w	#0x0fca,d0		| A, B, C and D; D = A.B + ~A.C
	move.w	d0,MB_CON0(a7)
	andi.w	#0xf000,d0
	ori.w	#0x0b0a,d0		| A, C and D; D = ~A.C
	move.w	d0,MB_CON0_CLEAR(a7)
	move.w	a1,MB_PLANES(a7)
	move.w	d7,d0
	lsr.w	#6,d0
	move.w	d0,MB_LEFT(a7)
	move.w	d0,MB_MAX(a7)
	btst	#FLAG_TWO_PLANES,g_image_flags.l
	bne.b	12f			| the frame's own mask plane: nothing is built
	btst	#FLAG_THREE_PLANES,g_image_flags.l
	bne.b	12f
	moveq	#0x3f,d1
	and.w	d7,d1
	add.w	d1,d1			| d1 = one mask row's bytes
	move.w	a2,d6
	add.w	d1,d6			| d6 = from one mask row to the next
	subq.w	#1,d0
	mulu.w	d6,d0
	add.l	d1,d0			| d0 = the whole mask's bytes
	movea.l	g_mirror_buffer.l,a1
	lea	MIRROR_BUFFER_BYTES(a1),a1
	suba.l	g_mask_buffer.l,a1	| a1 = room from g_mask_buffer to the end of the chip block
	cmpa.l	d0,a1
	bge.b	12f			| it fits: one band
	move.l	a1,d0
	sub.l	d1,d0			| room for the rows after a band's first
	blt.b	11f
	divu.w	d6,d0			| (d6 > 0 here: without a step the mask is one row, and it did not fit)
	addq.w	#1,d0
	move.w	d0,MB_MAX(a7)
	bra.b	12f
11:	move.w	#1,MB_MAX(a7)

12:	move.w	MB_LEFT(a7),d1
	cmp.w	MB_MAX(a7),d1
	ble.b	13f
	move.w	MB_MAX(a7),d1		| d1 = this band's rows
13:	sub.w	d1,MB_LEFT(a7)
	andi.w	#0x3f,d7
	move.w	d1,d0
	lsl.w	#6,d0
	or.w	d0,d7			| d7 = this band's BLTSIZE value
	jsr	R_04a306.l		| the mask, at g_mask_source
	move.w	g_first_word_mask.l,BLTAFWM(a3)
	move.w	g_last_word_mask.l,BLTALWM(a3)
	move.w	MB_CON1(a7),BLTCON1(a3)
	move.w	MB_CON0(a7),BLTCON0(a3)
	move.w	#DMA_SET_BLTPRI,DMACON(a3)
	move.w	a2,BLTBMOD(a3)
	move.w	a2,BLTAMOD(a3)
	move.w	d5,BLTCMOD(a3)
	move.w	d5,BLTDMOD(a3)
	movea.l	a0,a1
	adda.l	d2,a1			| a1 = source plane 0 at the first blitted word
	moveq	#0,d6			| d6 = 4 x the plane
14:	cmp.w	MB_PLANES(a7),d6
	blt.b	15f
	move.w	MB_CON0_CLEAR(a7),BLTCON0(a3)	| a plane the frame lacks: cleared under the mask
15:	move.l	a1,BLTBPT(a3)
	move.l	g_mask_source.l,BLTAPT(a3)
	move.l	0(a5,d6.w),d0
	add.l	d3,d0
	move.l	d0,BLTDPT(a3)
	move.l	d0,BLTCPT(a3)
	move.w	d7,BLTSIZE(a3)
16:	btst	#BBUSY_BIT,DMACONR(a3)
	bne.b	16b
	adda.l	d4,a1			| the next frame plane
	addq.w	#4,d6
	cmpi.w	#20,d6
	blt.b	14b
	move.w	d1,d0
	mulu.w	#ROW_BYTES,d0
	add.l	d0,d3			| the next band's destination
	moveq	#0x3f,d0
	and.w	d7,d0
	add.w	d0,d0
	add.w	a2,d0
	mulu.w	d1,d0
	add.l	d0,d2			| and its source
	tst.w	MB_LEFT(a7)
	bne.w	12b

	lea	MB_SIZE(a7),a7
	movem.l	(a7)+,d1/d7
	bra.w	E_049f52
