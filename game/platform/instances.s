| Script instances: creating an instance's block in the instance heap. The block holds, upwards, the call
| stack, the message queue, the 46-byte header and the variables; the instance is named by its variable
| base, and its slot in the instance table points there.

	at	0x47318
| Creates the instance of the resource A1 in slot D1.w (a handle: the slot's byte offset in the table).
| The block goes to the top of the instance heap; one that would reach g_instance_heap_end stops the game
| with FATAL_INSTANCE_HEAP before anything is written. The variables are cleared and the header gets its
| first values: a start pending, the message section held, no zone, View, nodes or parent. A0 = the
| variable base, D0 = 0, D2 changes; every other register is kept.
R_047318:
	move.l	g_instance_heap_top.l,d0
	move.w	RES_STACK_BYTES(a1),d2
	ext.l	d2
	add.l	d2,d0
	move.w	RES_QUEUE_BYTES(a1),d2
	ext.l	d2
	add.l	d2,d0
	moveq	#INST_HEADER_BYTES,d2
	add.l	d2,d0
	movea.l	d0,a0				| the variable base
	moveq	#0,d2
	move.w	RES_VAR_BYTES(a1),d2
	add.l	d2,d0				| the block's end
	cmp.l	g_instance_heap_end.l,d0
	blt.b	1f
	moveq	#FATAL_INSTANCE_HEAP,d0
	jsr	R_047848.l
	bra.b	R_047318
1:	move.l	d0,g_instance_heap_top.l
	move.l	a2,-(a7)
	movea.l	g_instance_table.l,a2
	move.l	a0,0(a2,d1.w)
	movea.l	(a7)+,a2
	lsr.l	#1,d2				| the variables, a word at a time from the last
	adda.l	d2,a0
	adda.l	d2,a0
	bra.b	3f
2:	clr.w	-(a0)
3:	dbf	d2,2b
	move.w	RES_QUEUE_BYTES(a1),d0
	addi.w	#INST_HEADER_BYTES,d0
	neg.w	d0				| the call stack and the queue start empty
	move.w	d0,INST_SP(a0)
	move.w	d0,INST_MSG_WRITE(a0)
	move.w	d0,INST_MSG_READ(a0)
	moveq	#0,d0
	move.w	RES_MAIN_ENTRY(a1),d0
	addq.l	#2,d0
	add.l	a1,d0
	move.l	d0,INST_PC(a0)
	move.w	RES_ID(a1),INST_ID(a0)
	move.l	a1,INST_RESOURCE(a0)
	move.b	RES_FORMAT(a1),INST_FORMAT(a0)
	move.w	#0x0101,INST_PERIOD(a0)		| a main slice every pass, the first at once
	move.b	#0xff,INST_STATE(a0)		| start pending
	move.w	#-1,INST_ZONE(a0)
	move.w	d1,INST_HANDLE(a0)
	move.b	#INST_MESSAGES_HELD,INST_FLAGS(a0)
	clr.w	INST_NODES(a0)
	clr.w	INST_INT_FRAME(a0)
	clr.w	INST_TAG(a0)
	clr.w	INST_DIR_TABLE(a0)
	clr.b	INST_MIRROR(a0)
	clr.b	INST_NO_PERSPECTIVE(a0)
	move.b	#0xff,INST_LEVEL_SHIFT(a0)	| the View's default
	clr.b	INST_GROUP(a0)
	clr.b	INST_SNAP_SHIFT(a0)
	clr.b	INST_SNAP_LEVEL(a0)
	clr.w	INST_PARENT(a0)
	moveq	#0,d0
	rts
	.org	0x473f8			| the rest of the stretch
