| Opaque images: a sprite frame copied over the background, colour 0 included.

| The opaque image path (kinds 2 and $12), entered by the branch of R_04abde with A0 = the node, A2 =
| the frame header and D4-D7 = the clipped box x1c, y1c, x2c, y2c. The blit geometry and the mirroring
| are the masked path's; the A data are the constant $FFFF of BLTADAT with the A channel off, cut by the
| word masks to the frame's pixels inside the blitted columns, so no mask is built: one blit per plane
| with B the frame's plane, C and D the bitmap, D = A.B + ~A.C. Planes past the frame's colour planes
| are cleared over the frame's box. Returns to the caller of R_04abde; keeps no register.
	at	0x4a66a
R_04a66a:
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
	subq.w	#2,a2
71:	move.w	(g_bbox+BOX_X2).l,d0
	ori.w	#15,d0
	move.w	FRAME_WIDTH1(a4),d1	| (d1 is free: a copy is not mirrored back)
	add.w	NODE_SX(a6),d1
	cmp.w	d0,d1
	bgt.b	8f
	subq.w	#2,a2			| the frame ends in the last column: the copy's rows end there too

8:	lea	CUSTOM.l,a3
	move.w	g_first_word_mask.l,BLTAFWM(a3)
	move.w	g_last_word_mask.l,BLTALWM(a3)
	ror.w	#4,d6			| s << 12
	move.w	d6,BLTCON1(a3)
	move.w	d6,d0
	ori.w	#0x07ca,d0		| B, C and D; D = A.B + ~A.C
	move.w	d0,BLTCON0(a3)
	move.w	#DMA_SET_BLTPRI,DMACON(a3)
	move.w	a2,BLTBMOD(a3)
	move.w	a2,BLTAMOD(a3)
	move.w	d5,BLTCMOD(a3)
	move.w	d5,BLTDMOD(a3)
	ori.w	#0x030a,d6		| d6 = BLTCON0 of a plane the frame lacks: C and D; D = ~A.C
	moveq	#20,d5			| d5 = 4 x the frame's colour planes: the first plane cleared
	tst.b	g_five_planes.l
	bne.b	9f
	moveq	#8,d5
	btst	#FLAG_TWO_PLANES,g_image_flags.l
	bne.b	9f
	moveq	#12,d5
	btst	#FLAG_THREE_PLANES,g_image_flags.l
	bne.b	9f
	moveq	#16,d5
9:	movea.l	a0,a1
	adda.l	d2,a1			| a1 = source plane 0 at the first blitted word
	moveq	#0,d2			| d2 = 4 x the plane
10:	cmp.w	d5,d2
	blt.b	11f
	move.w	d6,BLTCON0(a3)		| a plane the frame lacks: cleared over the frame
11:	move.l	a1,BLTBPT(a3)
	move.w	#0xffff,BLTADAT(a3)
	move.l	0(a5,d2.w),d0
	add.l	d3,d0
	move.l	d0,BLTDPT(a3)
	move.l	d0,BLTCPT(a3)
	move.w	d7,BLTSIZE(a3)
12:	btst	#BBUSY_BIT,DMACONR(a3)
	bne.b	12b
	adda.l	d4,a1			| the next frame plane
	addq.w	#4,d2
	cmpi.w	#20,d2
	blt.b	10b
	move.w	#DMA_CLR_BLTPRI,DMACON(a3)
	tst.b	NODE_HANDLE(a6)
	beq.b	13f
	tst.b	g_mirror_buffered.l
	bne.b	13f
	jsr	R_04a410.l		| mirror the frame's data back
13:	clr.b	g_mirror_buffered.l
	rts
