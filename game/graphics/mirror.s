| Mirrored images: the rows a draw reads, turned into their mirror images.

| Called by the image paths for a mirrored node before their blits: mirrors the bytes of the frame's
| visible rows that lie under the blitted columns, so that the unchanged blit geometry draws the frame
| mirrored left to right in its own box. A mirrored row is the row's bytes in reverse order, each with
| its bits reversed through g_bit_reverse. A blit of fewer than 1400 bytes a plane of a four-plane
| frame reads a mirrored copy made in g_mirror_buffer (g_mirror_buffered = 1), the frame's data left
| alone, as long as the copy fits the buffer's 6000 bytes; anything else is mirrored in place, and the
| caller calls again after its blits with the same inputs, which mirrors the same bytes back.
| In: D1.w = 2 x words x rows of the blit, D4.l = plane bytes of the frame, D7.w = the BLTSIZE value,
| A4 = the frame header, A6 = the node; g_bbox and g_five_planes. Out: g_mirror_buffered,
| g_mirror_planes (only for a copy), g_mirror_plane_bytes. Keeps every register.
	at	0x4a410
R_04a410:
	movem.l	d0-d7/a0-a6,-(a7)
	move.w	g_bbox.l,d2
	andi.w	#0xfff0,d2		| x1c & $FFF0
	move.w	(g_bbox+BOX_X2).l,d3
	ori.w	#15,d3			| d3 = x2c | 15
	move.w	d3,d0
	sub.w	d2,d0
	addq.w	#1,d0
	lsr.w	#3,d0			| d0 = n: the bytes of the columns the box touches
	moveq	#0,d5			| d5 = first: where they begin in a row
	sub.w	NODE_SX(a6),d2		| k
	bmi.b	1f
	lsr.w	#4,d2
	add.w	d2,d2
	move.w	d2,d5			| the frame begins at or left of the first column: from its word there
	addq.w	#2,d0			| and one word more
1:	move.w	FRAME_WIDTH1(a4),d2
	add.w	NODE_SX(a6),d2		| x2u
	cmp.w	d3,d2
	bgt.b	2f
	subq.w	#2,d0			| the frame ends in the last column
2:	move.w	FRAME_WIDTH1(a4),d6
	addq.w	#1,d6
	lsr.w	#3,d6			| d6 = R, the frame's row bytes
	cmp.w	d6,d0
	ble.b	3f
	move.w	d6,d0			| never more than a row
3:	lsr.w	#6,d7			| d7 = rows
	move.w	d0,d2
	mulu.w	d7,d2			| d2 = n x rows: one plane of a copy
	move.w	d2,g_mirror_plane_bytes.l
	clr.b	g_mirror_buffered.l
	cmpi.w	#MIRROR_COPY_LIMIT,d1
	bge.b	4f
	tst.b	g_five_planes.l
	bne.b	4f
	cmpi.l	#MIRROR_BUFFER_BYTES/4,d2
	bhi.b	4f			| four such planes would not fit g_mirror_buffer
	move.b	#1,g_mirror_buffered.l
4:	move.w	(g_bbox+BOX_Y1).l,d2
	sub.w	NODE_SY(a6),d2
	mulu.w	d6,d2
	lea	FRAME_PLANES(a4),a0
	adda.l	d2,a0			| a0 = the first visible row in plane 0
	lea	g_bit_reverse.l,a3
	tst.w	d0
	ble.w	9f			| nothing to mirror
	tst.w	d7
	beq.w	9f
	subq.w	#1,d7			| d7 = rows - 1
	tst.b	g_mirror_buffered.l
	beq.b	5f

	| A copy: planes 0-3, each row's n mirrored bytes after the last, two bytes at a time.
	movea.l	g_mirror_buffer.l,a1
	move.l	a1,g_mirror_planes.l
	movea.w	d6,a4			| a4 = R
	sub.w	d5,d6			| d6 = R - first: the span's first byte, read from the row's end
	lsr.w	#1,d0
	beq.w	9f
	subq.w	#1,d0			| d0 = pairs - 1
	moveq	#0,d1
	moveq	#3,d2			| planes 0-3
10:	movea.l	a0,a5
	move.w	d7,d3
11:	lea	0(a5,d6.w),a2
	move.w	d0,d5
12:	move.b	-(a2),d1
	move.b	0(a3,d1.w),(a1)+
	move.b	-(a2),d1
	move.b	0(a3,d1.w),(a1)+
	dbra	d5,12b
	adda.l	a4,a5			| the next row
	dbra	d3,11b
	adda.l	d4,a0			| the next plane
	dbra	d2,10b
	bra.w	9f

	| In place: each byte of the span swaps with its partner R - 1 - j, both reversed. A span that
	| reaches the middle of the row keeps only its longer side, whose partners cover the rest, so that
	| no pair is swapped twice.
5:	move.w	d6,d2
	lsr.w	#1,d2			| d2 = mid
	move.w	d5,d3
	add.w	d0,d3			| d3 = first + n
	cmp.w	d5,d2
	blt.b	6f
	cmp.w	d3,d2
	bgt.b	6f
	move.w	d2,d1
	sub.w	d5,d1			| mid - first
	sub.w	d2,d3			| first + n - mid
	cmp.w	d3,d1
	blt.b	7f
	move.w	d1,d0			| the left side is the longer
	bra.b	6f
7:	move.w	d3,d0			| the right side
	move.w	d2,d5			| first := mid
6:	tst.w	d0
	ble.w	9f
	movea.w	d6,a4			| a4 = R
	sub.w	d5,d6
	sub.w	d5,d6			| d6 = R - 2 x first: from the span's start to its partner's end
	adda.w	d5,a0			| a0 = the span in plane 0's first visible row
	subq.w	#1,d0			| d0 = n - 1
	movea.l	a0,a6
	adda.l	d4,a6
	adda.l	d4,a6
	adda.l	d4,a6
	adda.l	d4,a6
	tst.b	g_five_planes.l
	beq.b	13f
	adda.l	d4,a6			| a6 = past the last plane
13:	moveq	#0,d1
	moveq	#0,d2
14:	movea.l	a0,a5
	move.w	d7,d3
15:	movea.l	a5,a1
	lea	0(a5,d6.w),a2
	move.w	d0,d5
16:	move.b	(a1),d1
	move.b	-(a2),d2
	move.b	0(a3,d1.w),(a2)
	move.b	0(a3,d2.w),(a1)+
	dbra	d5,16b
	adda.l	a4,a5			| the next row
	dbra	d3,15b
	adda.l	d4,a0			| the next plane
	cmpa.l	a6,a0
	bne.b	14b
9:	movem.l	(a7)+,d0-d7/a0-a6
	rts
