| Drawing one sprite node into the bitmap being drawn.

| A0 = the SpriteNode. Finds its frame (the FrameHandle's low 24 bits address a frame table entry, whose
| long leads from the entry to the FrameHeader), rejects a frame wholly outside g_clip_window, leaves
| the frame's box clipped to the window in g_bbox and branches by the frame's kind to its drawing path,
| which returns to the caller: the masked image path (kinds 0 and $10), the opaque image path (2 and
| $12) or the filled-box path (1 and $13), with A0 = the node, A2 = the frame header and D4-D7 = the
| clipped box. Palette frames and composites (negative kinds) return before the clip test; any other
| kind after g_bbox is written. Keeps no register; a rejected frame changes only D0-D3 and A2.
	at	0x4abde
R_04abde:
	move.l	NODE_HANDLE(a0),d0
	andi.l	#0x00ffffff,d0
	movea.l	d0,a2			| the frame table entry
	adda.l	(a2),a2			| a2 = the frame header
	tst.b	(a2)
	bmi.w	9f			| a palette frame or a composite: nothing to draw
	move.w	NODE_SX(a0),d0		| d0 = sx
	cmp.w	(g_clip_window+BOX_X2).l,d0
	bgt.w	9f
	move.w	NODE_SY(a0),d1		| d1 = sy
	cmp.w	(g_clip_window+BOX_Y2).l,d1
	bgt.w	9f
	move.w	FRAME_WIDTH1(a2),d2
	add.w	d0,d2			| d2 = x2u, the frame's right edge
	cmp.w	g_clip_window.l,d2
	blt.w	9f
	move.w	FRAME_HEIGHT1(a2),d3
	add.w	d1,d3			| d3 = y2u, its bottom edge
	cmp.w	(g_clip_window+BOX_Y1).l,d3
	blt.w	9f
	move.w	g_clip_window.l,d4
	cmp.w	d0,d4
	bge.b	1f
	move.w	d0,d4			| d4 = x1c = max(sx, clip x1)
1:	move.w	(g_clip_window+BOX_Y1).l,d5
	cmp.w	d1,d5
	bge.b	2f
	move.w	d1,d5			| d5 = y1c = max(sy, clip y1)
2:	move.w	(g_clip_window+BOX_X2).l,d6
	cmp.w	d2,d6
	ble.b	3f
	move.w	d2,d6			| d6 = x2c = min(x2u, clip x2)
3:	move.w	(g_clip_window+BOX_Y2).l,d7
	cmp.w	d3,d7
	ble.b	4f
	move.w	d3,d7			| d7 = y2c = min(y2u, clip y2)
4:	movem.w	d4-d7,g_bbox.l
	clr.b	g_five_planes.l
	move.b	FRAME_FLAGS(a2),g_image_flags.l
	move.b	(a2),d0			| the kind
	beq.w	R_049f48
	cmpi.b	#KIND_OPAQUE,d0
	beq.w	R_04a66a
	cmpi.b	#KIND_BOX,d0
	beq.w	R_04aa18
	cmpi.b	#KIND_BOX5,d0
	beq.w	R_04aa18
	cmpi.b	#KIND_MASKED5,d0
	beq.b	5f
	cmpi.b	#KIND_OPAQUE5,d0
	bne.b	9f			| no drawing path
	move.b	#1,g_five_planes.l	| five planes, all of them colour
	clr.b	g_image_flags.l
	bra.w	R_04a66a
5:	move.b	#1,g_five_planes.l
	clr.b	g_image_flags.l
	bra.w	R_049f48
9:	rts
