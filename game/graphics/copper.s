| The game's copper list. At the top of every frame the copper points the five bit-planes at the
| PlaneList being shown, sets the display window and fetch of a 320x200 low-resolution picture of five
| planes, sets INTENA bit 4 (COPER) as the marker that it has passed the list, and loads all 32 colours.
| The template lives in the image; start-up copies it into chip memory once and starts the copper on it.

| Builds the list from the template and starts the copper on it. No register inputs; A0 and A1 change.
	at	0x40682
R_040682:
	movem.l	d0/a6,-(a7)
	lea	copper_template.l,a0
	tst.b	g_pal_flag.l
	beq.b	1f
	move.w	#0x3d81,42(a0)			| DIWSTRT: line 61
	move.w	#0x05c1,46(a0)			| DIWSTOP: line 261
1:	movea.l	g_copper_list.l,a1
	move.w	#(.Lcopper_template_end-copper_template)/2-1,d0
2:	move.w	(a0)+,(a1)+
	dbra	d0,2b
	move.l	g_copper_list.l,d0
	addi.l	#74,d0				| the value word of COLOR00's move
	move.l	d0,g_copper_colors.l
	move.l	g_initial_front.l,g_front_planes.l
	move.l	g_initial_back.l,g_back_planes.l
	bsr.w	R_04085c			| the front buffer's planes into the list
	movea.l	4,a6
	jsr	-132(a6)			| Forbid
	move.w	#0x03e0,0xdff096.l		| DMACON: sprite, blitter, copper, planes and master off
	move.l	g_copper_list.l,0xdff080.l	| COP1LC
	move.w	#0,0xdff088.l			| COPJMP1: the copper restarts at COP1LC
	move.w	#0x83c0,0xdff096.l		| DMACON: master, planes, copper and blitter on
	jsr	-138(a6)			| Permit
	movem.l	(a7)+,d0/a6
	rts

| 51 moves of a register offset from $DFF000 and a value.
	at	0x4072c
copper_template:
	.word	0x00e0, 0, 0x00e2, 0		| BPL1PTH/L: plane 0
	.word	0x00e4, 0, 0x00e6, 0		| BPL2PTH/L: plane 1
	.word	0x00e8, 0, 0x00ea, 0		| BPL3PTH/L: plane 2
	.word	0x00ec, 0, 0x00ee, 0		| BPL4PTH/L: plane 3
	.word	0x00f0, 0, 0x00f2, 0		| BPL5PTH/L: plane 4
	.word	0x008e, 0x2981			| DIWSTRT (NTSC place until start-up sets the PAL one)
	.word	0x0090, 0xf1c1			| DIWSTOP
	.word	0x0092, 0x0038			| DDFSTRT
	.word	0x0094, 0x00d0			| DDFSTOP
	.word	0x0108, 0			| BPL1MOD
	.word	0x010a, 0			| BPL2MOD
	.word	0x0100, 0x5200			| BPLCON0: five planes, colour
	.word	0x009a, 0x8010			| INTENA: COPER set, the frame marker
| COLORn: even colours black, odd ones red, green and blue in turn, until the first palette load.
	.word	0x0180, 0x0000, 0x0182, 0x0f00	| COLOR00, COLOR01
	.word	0x0184, 0x0000, 0x0186, 0x00f0	| COLOR02, COLOR03
	.word	0x0188, 0x0000, 0x018a, 0x000f	| COLOR04, COLOR05
	.word	0x018c, 0x0000, 0x018e, 0x0f00	| COLOR06, COLOR07
	.word	0x0190, 0x0000, 0x0192, 0x00f0	| COLOR08, COLOR09
	.word	0x0194, 0x0000, 0x0196, 0x000f	| COLOR10, COLOR11
	.word	0x0198, 0x0000, 0x019a, 0x0f00	| COLOR12, COLOR13
	.word	0x019c, 0x0000, 0x019e, 0x00f0	| COLOR14, COLOR15
	.word	0x01a0, 0x0000, 0x01a2, 0x000f	| COLOR16, COLOR17
	.word	0x01a4, 0x0000, 0x01a6, 0x0f00	| COLOR18, COLOR19
	.word	0x01a8, 0x0000, 0x01aa, 0x00f0	| COLOR20, COLOR21
	.word	0x01ac, 0x0000, 0x01ae, 0x000f	| COLOR22, COLOR23
	.word	0x01b0, 0x0000, 0x01b2, 0x0f00	| COLOR24, COLOR25
	.word	0x01b4, 0x0000, 0x01b6, 0x00f0	| COLOR26, COLOR27
	.word	0x01b8, 0x0000, 0x01ba, 0x000f	| COLOR28, COLOR29
	.word	0x01bc, 0x0000, 0x01be, 0x0f00	| COLOR30, COLOR31
	.word	0xffff, 0xfffe			| a wait that never completes: the end of the list
.Lcopper_template_end:
	at	0x407f8
